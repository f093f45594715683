#pragma once
#include <cstdint>

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The object list's edits of the active vector layer of a document. Each
// brings the layer's vector picture up to date, marks the document modified
// and returns what it changed (TEditChange bits); without a vector layer,
// or for an index that names no object, nothing changes and kChangeNone is
// returned.

// Moves the object at `from` to `to`, as the undo step "Vector (Insert)"
// when there is a history; nothing when the two are the same.
uint32_t MoveObject(CMangaEngine& document, CMangaUndo* undo, int from, int to);

// Shows or hides the object at `index` or, with `others`, every other
// object, each turned the other way. No undo step, but a change to save,
// as for layers.
uint32_t ToggleObjectShown(CMangaEngine& document, CMangaUndo* undo, int index, bool others);

}  // namespace vorn
