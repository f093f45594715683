#pragma once
#include <cstdint>
#include <vector>

namespace vorn {

class CMangaEngine;
class CMangaUndo;
class CMangaVector;

// Copy, cut and paste of vector objects between the open documents. The
// clipboard carries no objects, only a reference in the private block
// (which window, which layer, which indices); paste copies the objects out
// of the source layer, which must still be open with the same object count.
// A cut leaves its objects in place, marked, and the paste moves them.
//
// The run keeps which objects its block names, for the places alone are
// given to other objects by a drag in the list or a delete and an add: a
// copy pastes the objects copied wherever they now lie in the layer, a cut
// only from their places, and neither pastes once one of them is gone.
//
// The block is outside data: it resolves only when it is byte for byte the
// block this run put up last. Another run's block, another program's bytes
// or a block already used therefore resolve to nothing.

// One open document window as the object clipboard reaches it.
struct TClipDocument {
    int32_t window = 0;  // unique among the windows of this run, never 0
    CMangaEngine* document = nullptr;
    CMangaUndo* undo = nullptr;
};
using TClipDocuments = std::vector<TClipDocument>;

// What a block resolves to: the source window, its layer and the objects.
struct TResolvedVectors {
    int32_t tag = 0;
    TClipDocument source;
    int32_t layer = -1;
    std::vector<int32_t> indices;
    std::vector<CMangaVector*> objects;  // in the source layer, in index order
};

// Puts the selected objects of the source's active layer up under the tag
// (CLIP_VECTOR_COPY or CLIP_VECTOR_CUT), every other clipboard format
// dropped, then renews the cut marks. False when the clipboard refused it.
bool PutVectorsOnClipboard(int32_t tag, const TClipDocument& source, const TClipDocuments& open);

// True only for this run's last block when its source window is open, its
// layer is still a vector layer of the same object count and it still holds
// every object the block names (a cut's in their places).
bool ResolveVectorClipboard(const TClipDocuments& open, TResolvedVectors& out);

enum TPasteResult : uint8_t {
    kPasteDone,
    kPasteNothing,   // no usable block: it is emptied, nothing changes
    kPasteFull,      // the objects do not all fit in the layer: nothing changes
    kPasteNoMemory,  // no memory for a copy's picture or text: nothing changes
    kPasteLocked,    // a cut whose source layer was locked since: nothing changes
};

// Pastes the resolved objects at the end of the destination's active vector
// layer as its only selected objects, one step "Paste Vector". A cut is
// moved: within one document one step "Cut/Paste Vector" restores both
// layers, across documents the source records "Cut Vector"; the block is
// then emptied, so a cut pastes once. Objects that do not all fit paste
// none, and no original is deleted; nor do objects whose copies find no
// memory, nor a cut whose source layer was locked after the cut, which
// keeps its block for a paste once the layer is unlocked.
TPasteResult PasteVectors(const TClipDocument& destination, const TClipDocuments& open);

// Clears the cut marks of every open document and marks the objects of a
// resolving cut block.
void MarkCutObjects(const TClipDocuments& open);

// Puts the empty block up (tag CLIP_NONE), keeping the other formats.
bool ClearVectorClipboard();

// Forgets this run's block without touching the clipboard, so that what
// another program holds there survives the program's start.
void ForgetVectorClipboard();

// Whether this run's copy or cut block is up (the Edit menu's paste test).
bool CanPasteVector();

}  // namespace vorn
