#pragma once
#include "foundation/rect.h"

namespace vorn {

// The 128-pixel tiles to walk for a rectangle: the first column and row
// (divisions truncating towards zero) and the counts, with two tiles of
// margin.
void RectToTileRange(const NRECT& r, int& firstColumn, int& firstRow, int& columns, int& rows);

}  // namespace vorn
