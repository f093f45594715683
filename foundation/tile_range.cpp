/*
 * Converts a pixel rectangle to a tile range, unclipped.
 */
#include "foundation/tile_range.h"

namespace vorn {

void RectToTileRange(const NRECT& r, int& firstColumn, int& firstRow, int& columns, int& rows)
{
    firstColumn = r.x / 128;
    firstRow = r.y / 128;
    // Width 2 at x = 127 touches two tiles, but rounding up alone gives 1.
    columns = (r.width + 127) / 128 + 2;
    rows = (r.height + 127) / 128 + 2;
}

}  // namespace vorn
