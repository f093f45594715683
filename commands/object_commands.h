#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vector/vector_kind.h"

namespace vorn {

class CImage1;
class CImage8;
class CImage32;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;

// The object list's commands on the active vector layer of a document. Each
// change is one undo step in the document's history under the label named
// below; none tests the busy flag.

// How an object command ended.
enum TObjectResult : uint8_t {
    kObjectDone,
    kObjectNothing,   // nothing to act on (no vector layer, no object)
    kObjectFull,      // the layer holds kMaxVectorObjects: nothing was added
    kObjectNoMemory,  // the object's picture could not be made: nothing was added
};

// The active layer when it is a vector layer, and its index; null otherwise.
CMangaLayer* GetActiveVectorLayer(const CMangaEngine& document, int* index = nullptr);

// Inserts an object (an empty one unless given) at the layer's insertion
// point (after the last selected object of a selection of two or more, else
// after the current one) as the only selected, current object, records
// `label` as its add step and marks the document changed. Null, recording
// nothing, on a full layer or without a vector layer.
CMangaVector* AddObjectStep(CMangaEngine& document, CMangaUndo& undo, const std::string& label,
                            std::unique_ptr<CMangaVector> made = nullptr);

// A copy of the current object after it, "Vector (Copy)"; the copy is the
// only selected object. The copy is made first: without memory for its
// picture or text nothing is added (kObjectNoMemory).
TObjectResult DuplicateCurrentObject(CMangaEngine& document, CMangaUndo& undo);

// Deletes the selected objects: one selected as "Vector (Delete)" with a
// copy of that object, more as "Vector (Deletes)" with the whole layer. A
// locked layer keeps its objects (kObjectNothing).
TObjectResult DeleteSelectedObjects(CMangaEngine& document, CMangaUndo& undo);

// Selects every object, or inverts each flag (then the current object keeps
// a selection). No undo step.
bool SelectAllObjects(CMangaEngine& document);
bool InvertObjectSelection(CMangaEngine& document);

// Scales the selected objects by the factors, "Transform Vector" with the
// whole layer; with keepPosition each keeps its place. A factor of 1 still
// records the step. Without memory for the copy or for a text rendered
// anew, nothing changes: kObjectNoMemory.
TObjectResult ScaleSelectedObjects(CMangaEngine& document, CMangaUndo& undo, double sx, double sy, bool keepPosition);

// A text dialog's settings given to a text object by `apply` and the text
// rendered anew: to the object `objectIndex` of the vector layer
// `layerIndex` as the step `label` holding the object, or with `several` to
// every selected text object of that layer as one step holding the whole
// layer. Without memory for the step's copy or for a render, every object
// is put back as it was and nothing is recorded: kObjectNoMemory.
// kObjectNothing when the layer or the object is not there.
TObjectResult ReviseTextObjects(CMangaEngine& document, CMangaUndo& undo, int layerIndex, int objectIndex, bool several,
                                const std::string& label, const std::function<void(CMangaVector&)>& apply);

// An image object from a picture, placed pixel for pixel at the document's
// resolution, named `name`: "Vector (Add)". The object's copy of the picture
// is made before the layer changes: without memory for it, nothing is added.
TObjectResult AddImageObject(CMangaEngine& document, CMangaUndo& undo, const CImage32& picture,
                             const std::string& name);

// A scanned picture of depth 1, 8 or 32 (the image of that depth is read)
// at its resolution as an image object named `name`. Like the file image it
// is one step, "Vector (Add)", and adds nothing without memory for the copy.
TObjectResult AddScannedObject(CMangaEngine& document, CMangaUndo& undo, const CImage32& image32, const CImage8& image8,
                               const CImage1& image1, int depth, int dpi, const std::string& name);

// Converts the one selected object to `to`: a stroke to a line and a line to
// a stroke (pressure 1 everywhere), a frame to a polygon and a polygon to a
// frame of `frameWidth` pixels (truncated). The object keeps its place, name,
// colour and fill; "Vector Convert" holds it as it was. kObjectNothing unless
// exactly one object is selected and the conversion fits its kind, and for a
// frame when `frameWidth` is below zero.
TObjectResult ConvertCurrentObject(CMangaEngine& document, CMangaUndo& undo, TVectorKind to, double frameWidth);

// The objects of a vector layer file, read whole into `read`, take the
// place of those of the active vector layer (`read` gets the old ones). No
// step holds so large a change: the history is emptied and counts the
// document as changed, and the document is marked modified. kObjectNothing
// without an active vector layer.
TObjectResult ReplaceVectorLayerObjects(CMangaEngine& document, CMangaUndo& undo, CMangaLayer& read);

// A text object made aside (text and balloon set) rendered, placed with its
// top-left corner at (x, y) and added as "Vector (Add Text)". Without
// memory for its picture nothing is added: kObjectNoMemory.
TObjectResult AddTextObject(CMangaEngine& document, CMangaUndo& undo, std::unique_ptr<CMangaVector> text, int32_t x,
                            int32_t y);

// The kind the current object converts to, or kVectorNone.
TVectorKind ConversionTarget(int8_t kind);

}  // namespace vorn
