#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// "Select (Auto)", "Select (+Auto)", "Select (-Auto)": the magic wand. The
// 4-connected area around the clicked pixel (x, y in document pixels) whose
// colour matches it is merged into the selection by the combine mode: on
// the document composite (wand reference 0) within the wand threshold, or on
// the active layer's own image at its offset: 32-bit within the threshold,
// 8-bit and 1-bit only the clicked value. Holds the busy flag and shows the
// cancellable progress window; a click outside the source, a cancel or a
// vector layer changes and records nothing.
void EditSelectAuto(CEditContext& context, int32_t x, int32_t y, uint8_t combineMode,
                    const TProgressProc& progress);

// "Select (Move)": shifts the selection's mask (not the pixels) by whole
// pixels; what moves past the canvas border is lost. Redraws the view.
void EditSelectMove(CEditContext& context, int32_t dx, int32_t dy);

// Marks in the document's colour-range mask every canvas pixel whose
// composite colour lies within the colour-range tolerance (at most) of the
// rendered colour at (x, y); a click without a watched key held starts a new
// range, and while Ctrl is held the matching pixels are unmarked instead
// (sampled at each pixel). No undo step. Holds the busy flag; a cancel keeps
// the rows done.
void PickColorRange(CEditContext& context, int32_t x, int32_t y, const TProgressProc& progress);

// "Select (Range)": the selection becomes the colour-range mask, kind 2, and
// the range mask is emptied. Unlike the other selection commands it sets
// neither the modified flag nor the changed mark.
void EditSelectRange(CEditContext& context);

}  // namespace vorn
