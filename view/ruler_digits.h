#pragma once
#include <string>

#include "foundation/image32.h"

namespace vorn {

// Ruler labels: whole numbers with an optional minus sign in a small fixed
// digit face (7 pixels high, 4 wide, a pixel apart); bold doubles every
// stroke one pixel to the right. Clipped to the image.
void DrawRulerNumber(CImage32& image, int x, int y, int value, TBpp32 colour, bool bold);

}  // namespace vorn
