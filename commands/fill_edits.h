#pragma once
#include <cstdint>

#include "brush/fill_style.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The object fill window's edits of the fill entries of the current object
// of the active vector layer. Each records its undo step first when there is
// a history and it names one below, gives the object its thumbnail again,
// marks the document modified and returns what it changed (TEditChange
// bits). Without such an object, on a locked layer, or for an index that
// names none of its entries, nothing changes and kChangeNone is returned.

// The undo step of the changes of an entry, and of the moves.
constexpr const char* kFillEditLabel = "Vector ()";
constexpr const char* kFillMoveLabel = "Add (Filler)";

// Deletes the current entry (kFillEditLabel).
uint32_t DeleteCurrentFill(CMangaEngine& document, CMangaUndo* undo);

// The gradient entry at `index` takes the shape, wrap and colour source of
// `chosen`; its points and colours stay (kFillEditLabel). Nothing for an
// entry of another kind.
uint32_t ReshapeFillGradient(CMangaEngine& document, CMangaUndo* undo, int index, const TFillerGradient& chosen);

// Moves the entry at `from` to `to` (kFillMoveLabel); nothing when the two
// are the same.
uint32_t MoveFill(CMangaEngine& document, CMangaUndo* undo, int from, int to);

// Turns the entry at `index` on or off. No undo step, but a change to save,
// as for the visibility of layers and objects.
uint32_t ToggleFillEnabled(CMangaEngine& document, CMangaUndo* undo, int index);

}  // namespace vorn
