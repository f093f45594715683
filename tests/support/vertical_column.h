#pragma once
// A column of text in a vertical face, one square cell per character from
// the top, checked against the same characters set alone across a line in
// the plain face: kana and kanji stand as they do across, brackets and the
// long-vowel mark turn along the column, 。 and 、 sit in the upper right.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "foundation/image32.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"
#include "vector/text_balloon.h"

namespace vorn {

enum class TColumnStance { kUpright, kAlong, kUpperRight };

struct TColumnCell {
    const char* character;
    TColumnStance stance;
};

// The test column: kanji, bracket, kana, long-vowel mark, bracket, full stop.
inline const TColumnCell kColumnCells[] = {
    {"縦", TColumnStance::kUpright}, {"「", TColumnStance::kAlong}, {"か", TColumnStance::kUpright},
    {"ー", TColumnStance::kAlong},   {"」", TColumnStance::kAlong}, {"。", TColumnStance::kUpperRight},
};
inline std::string ColumnText()
{
    std::string text;
    for (const TColumnCell& c : kColumnCells) text += c.character;
    return text;
}

// Whether the pixel (x, y) of a picture is ink.
using TInkTest = std::function<bool(int x, int y)>;

// Ink of a 32-bit picture: black on white paper, or coverage in alpha.
inline bool DarkInk(TBpp32 pixel)
{
    return AlphaOf(pixel) >= 128 && RgbLuminance(pixel) < 128;
}

// The ink of a w x h area as rows of '#' and '.' inside the box of its ink,
// and that box (empty without ink).
inline std::string InkPattern(const TInkTest& ink, int w, int h, NRECT& box)
{
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    box = right < 0 ? NRECT() : NRECT(left, top, right - left + 1, bottom - top + 1);
    std::string rows;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) rows += ink(x, y) ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

// The character alone across a line in the plain face at `cell` pixels,
// antialiased or in bits, as a black-on-white test.
inline bool LoneCharacter(const std::string& face, const char* character, int cell, bool antialias, CImage32& picture)
{
    CTextBalloon b;
    b.faceName = face;
    b.pixelUnit = 1;
    b.size = cell;
    b.lines = {character};
    if (antialias) return b.Render32(picture, 600);
    CImage1 bits;
    if (!b.Render1(bits, 600) || !picture.Create(bits.width, bits.height)) return false;
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x) picture.SetPixel(x, y, bits.GetPixel(x, y) ? 0xFF000000 : 0xFFFFFFFF);
    return true;
}

// What is wrong with the cell of one character; "" when it stands as
// printed. `inColumn` reads the cell (cell x cell pixels from its corner).
inline std::string CellFault(const TColumnCell& c, int cell, const TInkTest& inColumn, const CImage32& alone)
{
    NRECT got, flat;
    const std::string column = InkPattern(inColumn, cell, cell, got);
    const std::string across =
        InkPattern([&](int x, int y) { return DarkInk(alone.GetPixel(x, y)); }, alone.width, alone.height, flat);
    const std::string name = c.character;
    if (got.IsEmpty()) return name + ": no ink in its cell";
    switch (c.stance) {
    case TColumnStance::kUpright:
        if (column != across) return name + ": not standing as across a line";
        break;
    case TColumnStance::kAlong:
        // Turned a quarter: the width across runs down the column.
        if (std::abs(got.height - flat.width) > 2 || std::abs(got.width - flat.height) > 2)
            return name + ": not turned along the column";
        break;
    case TColumnStance::kUpperRight:
        if (2 * got.x + got.width <= cell || 2 * got.y + got.height >= cell)
            return name + ": not in the upper right of its cell";
        break;
    }
    return "";
}

// Every cell of the column whose top-left corner is at (x0, y0) of the
// picture read by `ink`, against the characters alone in `face`; the
// faults, one a line.
inline std::string ColumnFaults(const std::string& face, int cell, bool antialias, const TInkTest& ink, int x0, int y0)
{
    std::string faults;
    int i = 0;
    for (const TColumnCell& c : kColumnCells) {
        CImage32 alone;
        if (!LoneCharacter(face, c.character, cell, antialias, alone)) return "no memory";
        const int top = y0 + i++ * cell;
        const std::string fault = CellFault(
            c, cell, [&](int x, int y) { return ink(x0 + x, top + y); }, alone);
        if (!fault.empty()) faults += fault + "\n";
    }
    return faults;
}

}  // namespace vorn
