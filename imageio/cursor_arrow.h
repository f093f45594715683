#pragma once
#include "foundation/image32.h"

namespace vorn {

// The key colour of the arrow picture: pixels of it are not drawn.
constexpr TBpp32 kCursorArrowKey = 0xFF0000FF;

// The pointer drawn into recorded frames: a 12 x 21 arrow, black outline and
// white inside, its tip at the top-left pixel, on opaque pure blue
// (kCursorArrowKey). False when the pixels cannot be had.
bool MakeCursorArrow(CImage32& image);

// Draws the arrow into `frame` with its tip at x, y, clipped, leaving out
// its key colour.
void DrawCursorArrow(CImage32& frame, const CImage32& arrow, int32_t x, int32_t y);

}  // namespace vorn
