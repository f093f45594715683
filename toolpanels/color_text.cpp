/*
 * Cuts the 8-bit channels out of a 32-bit colour by mask and shift and writes them as text.
 */
#include "toolpanels/color_text.h"

#include <cstdio>

namespace vorn {

std::string FormatColorHex(TBpp32 colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
    return text;
}

std::string ColorComponentLabel(TBpp32 colour, int component)
{
    static const char* const kNames[] = {"R : ", "G : ", "B : "};
    // Components 0, 1 and 2 shift by 16, 8 and 0; kNames has no entry for other values.
    const int shift = 16 - 8 * component;
    return std::string(kNames[component]) + std::to_string((colour >> shift) & 0xFFu);
}

}  // namespace vorn
