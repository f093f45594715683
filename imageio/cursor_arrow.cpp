/*
 * Builds the pointer picture from a character table and blends it onto frames, with one key colour
 * both filling the table's dots and marking what the drawing leaves out.
 */
#include "imageio/cursor_arrow.h"

namespace vorn {

namespace {

// Every row needs 12 characters and the table 21 rows, since a missing row would be a null pointer
// that the fill loop reads.
constexpr int32_t kArrowWidth = 12, kArrowHeight = 21;
// 'B' outline, 'W' inside, '.' key colour.
constexpr const char* kArrow[kArrowHeight] = {
    "B...........", "BB..........", "BWB.........", "BWWB........", "BWWWB.......", "BWWWWB......",
    "BWWWWWB.....", "BWWWWWWB....", "BWWWWWWWB...", "BWWWWWWWWB..", "BWWWWWWWWWB.", "BWWWWWWBBBBB",
    "BWWWBWWB....", "BWWBBWWB....", "BWB..BWWB...", "BB...BWWB...", "B.....BWWB..", "......BWWB..",
    ".......BWWB.", ".......BWWB.", "........BB..",
};

}  // namespace

bool MakeCursorArrow(CImage32& image)
{
    if (!image.Create(kArrowWidth, kArrowHeight)) return false;
    for (int32_t y = 0; y < kArrowHeight; ++y) {
        for (int32_t x = 0; x < kArrowWidth; ++x) {
            const char c = kArrow[y][x];
            image.SetPixel(x, y, c == 'B' ? 0xFF000000 : c == 'W' ? 0xFFFFFFFF : kCursorArrowKey);
        }
    }
    return true;
}

// The position may be negative: the recorder subtracts the area's corner, so a pointer at 90 with
// the area's left at 100 gives x = -10.
void DrawCursorArrow(CImage32& frame, const CImage32& arrow, int32_t x, int32_t y)
{
    TBltDesc desc;
    desc.mode = kBlitMixKey;
    desc.opacity = 255;
    desc.keyColor = kCursorArrowKey;
    BlendImage32(frame, desc, x, y, arrow);
}

}  // namespace vorn
