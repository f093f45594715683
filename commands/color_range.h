#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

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
