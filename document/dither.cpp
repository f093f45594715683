/*
 * Tiles a square matrix of order numbers over the plane and inks pixels whose level exceeds their
 * cell's scaled threshold.
 */
#include "document/dither.h"

#include <algorithm>


namespace vorn {

namespace {

constexpr int kStyleSide = 4;

// Rows y = 0..3 of each style's order numbers.
const int32_t kStyleTables[3][kStyleSide * kStyleSide] = {
    {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15},
};

}  // namespace

CDither::CDither() { SetStyle(0); }

void CDither::SetSize(int n)
{
    size = n;
    matrix.resize(n > 0 ? static_cast<size_t>(n) * n : 0, 0);
}

void CDither::SetValue(int x, int y, int value)
{
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    matrix[x + y * size] = value;
}

void CDither::SetStyle(int newStyle)
{
    style = static_cast<uint8_t>(newStyle);
    if (newStyle < 0 || newStyle > 2) return;
    // Comes before the writes below, because SetValue drops cells outside the current size.
    SetSize(kStyleSide);
    const int32_t* table = kStyleTables[newStyle];
    for (int y = 0; y < kStyleSide; ++y)
        for (int x = 0; x < kStyleSide; ++x) SetValue(x, y, table[x + y * kStyleSide]);
}

bool CDither::IsSet(int x, int y, int level) const
{
    // A zero side would divide by zero below.
    if (size <= 0) return false;
    int order = matrix[x % size + (y % size) * size];
    // At side 4, order 8 gives 128, so level 128 inks orders 0 to 7, half the cells; level 0 inks
    // none, 255 all.
    int threshold = std::min(order * size * size, 255);
    return threshold < level;
}

}  // namespace vorn
