#pragma once
#include <string>

#include "foundation/pixel.h"

namespace vorn {

// Six upper-case hexadecimal digits, red, green and blue, without "#":
// "FF8000" for orange. Alpha is left out.
std::string FormatColorHex(TBpp32 colour);

// "R : 10", "G : 11", "B : 12": the label text of one component (0 red,
// 1 green, 2 blue) of the colour.
std::string ColorComponentLabel(TBpp32 colour, int component);

}  // namespace vorn
