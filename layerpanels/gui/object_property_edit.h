#pragma once

namespace vorn {

class CMangaEngine;
class CMangaUndo;
class TFormObjectComic;
class TFormObjectImg;
class TFormObjectProperty;
class TFormObjectText;

// The object a property dialog edits: a layer of a document, with the
// document's history, and the index of the object in it.
struct TObjectEditTarget {
    CMangaEngine& document;
    CMangaUndo& undo;
    int layerIndex = 0;
    int objectIndex = -1;
};

// The property editors of the object window, one per kind of dialog. Each
// keeps the object as it was, shows its dialog, and on OK records one undo
// step and marks the document modified; on Cancel the object is restored
// and the document window redrawn. True when the document changed; the
// caller then refreshes the object list and the windows.

// Text objects. A face that is not installed is asked about first (the
// interface text kTextMissingFont and the face; only OK goes on). With several objects
// selected, every selected text object takes the settings and keeps its
// text, as one step over the whole layer. Each text is rendered anew:
// without memory for that or for the step's copy nothing changes and the
// person is told (kTextNoMemory).
bool EditTextObjects(TFormObjectText* form, const TObjectEditTarget& target);
// Image objects: opacity, resolution and zoom are live while the dialog is
// open; the step holds the object as it was before.
bool EditImageObject(TFormObjectImg* form, const TObjectEditTarget& target);
// Comic page guides: step "Comic Template".
bool EditComicGuide(TFormObjectComic* form, const TObjectEditTarget& target);
// Every other kind: colour, opacity and antialiasing are live; the step
// holds the properties from before.
bool EditShapeProperty(TFormObjectProperty* form, const TObjectEditTarget& target);

// The dialog that fits the object's kind, with the program's dialogs. On a
// locked layer the warning (interface text kTextLayerLocked) shows instead; an index
// outside the layer's objects, or a layer that is not a vector layer, does
// nothing.
bool EditVectorObjectProperty(const TObjectEditTarget& target);

}  // namespace vorn
