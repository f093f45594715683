#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// The commands on the selection as a whole. Each returns at once while the
// busy flag is set and otherwise records one undo step of the whole mask
// with the kind from before, changes the mask, rebuilds the outline, sets
// the new kind and sends one change notification.

// "Select (Clear)": nothing selected, kind 0 (recorded also when nothing was).
void EditSelectClear(CEditContext& context);
// "Select (All)": every tile filled with 255, the canvas border as outline,
// kind 3.
void EditSelectAll(CEditContext& context);
// "Select (Inverse)": every value v becomes 255 - v (absent tiles become
// fully selected), kind 2.
void EditSelectInverse(CEditContext& context);
// "Select (to Rect)": the bounding rectangle of the selected pixels, fully
// selected with hard edges, kind 1; an empty selection stays empty, kind 0.
// Holds the busy flag while it runs.
void EditSelectToRect(CEditContext& context, const TProgressProc& progress);
// Crops the canvas to the bounds of the selected pixels as the undo step
// "Image (Trim)"; a rectangle selection is cleared afterwards, since it
// would cover the whole canvas. Returns kChangeCanvasSize |
// kChangeSelection, or kChangeNone with the document unchanged while busy, without selected pixels, or
// when memory runs out (which is told: UI text kTextNoMemory).
uint32_t EditTrimToSelection(CEditContext& context, const TProgressProc& progress);

}  // namespace vorn
