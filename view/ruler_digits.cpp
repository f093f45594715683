/*
 * Paints a whole number into an image from small bit-pattern glyphs. DrawRulerNumber splits the
 * value into a sign and decimal digits, and DrawGlyph sets the pixels of each, with x moving right
 * by kAdvance in between.
 */
#include "view/ruler_digits.h"

#include <cstdint>
#include <cstdlib>

namespace vorn {

namespace {

// The advance of 6 leaves two free columns after a plain glyph and one after a bold glyph, which
// reaches into a fifth column.
constexpr int kGlyphWidth = 4, kGlyphHeight = 7, kAdvance = kGlyphWidth + 2;

// Rows of each glyph, top to bottom; bit 3 is the leftmost column.
const uint8_t kDigits[10][kGlyphHeight] = {
    {0x6, 0x9, 0x9, 0x9, 0x9, 0x9, 0x6},  // 0
    {0x2, 0x6, 0x2, 0x2, 0x2, 0x2, 0x7},  // 1
    {0x6, 0x9, 0x1, 0x2, 0x4, 0x8, 0xF},  // 2
    {0xE, 0x1, 0x1, 0x6, 0x1, 0x1, 0xE},  // 3
    {0x2, 0x6, 0xA, 0xA, 0xF, 0x2, 0x2},  // 4
    {0xF, 0x8, 0xE, 0x1, 0x1, 0x9, 0x6},  // 5
    {0x6, 0x8, 0x8, 0xE, 0x9, 0x9, 0x6},  // 6
    {0xF, 0x1, 0x2, 0x2, 0x4, 0x4, 0x4},  // 7
    {0x6, 0x9, 0x9, 0x6, 0x9, 0x9, 0x6},  // 8
    {0x6, 0x9, 0x9, 0x7, 0x1, 0x1, 0x6},  // 9
};
const uint8_t kMinus[kGlyphHeight] = {0, 0, 0, 0xF, 0, 0, 0};

void DrawGlyph(CImage32& image, int x, int y, const uint8_t (&rows)[kGlyphHeight], TBpp32 colour, bool bold)
{
    for (int r = 0; r < kGlyphHeight; ++r) {
        for (int c = 0; c < kGlyphWidth; ++c) {
            // Column c is tested with 0x8 >> c: row 0x6 (0110) paints columns 1 and 2.
            if (!(rows[r] & (0x8 >> c))) continue;
            image.SetPixel(x + c, y + r, colour);
            if (bold) image.SetPixel(x + c + 1, y + r, colour);
        }
    }
}

}  // namespace

void DrawRulerNumber(CImage32& image, int x, int y, int value, TBpp32 colour, bool bold)
{
    if (value < 0) {
        DrawGlyph(image, x, y, kMinus, colour, bold);
        x += kAdvance;
    }
    for (char ch : std::to_string(std::abs(value))) {
        DrawGlyph(image, x, y, kDigits[ch - '0'], colour, bold);
        x += kAdvance;
    }
}

}  // namespace vorn
