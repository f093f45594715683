#pragma once
#include <cstdint>

#include "foundation/filter_area.h"
#include "foundation/image_tile.h"
#include "foundation/tile_range.h"

namespace vorn {

// The walk of the per-pixel kernels over the 128-pixel cells of the area's
// tile range (RectToTileRange: two cells of margin), rows from the top,
// cells from the left; cells outside the image's grid are skipped. After
// each processed cell the share of cells counted so far is reported.
enum TCellResult : uint8_t { kCellSkipped, kCellDone, kCellFailed };

// `cell(column, row)` processes one cell. False when a cell failed (no
// memory) or the progress answered with a cancel.
template <class TCell>
bool WalkCells(const TFilterArea& area, int32_t gridColumns, int32_t gridRows, TCell cell);

// The selection amounts of one cell, read the way the mask lies against
// the image: none (all 255), the mask tile of the same cell when both
// offsets are 0 and the tile lies within the mask, else pixel by pixel
// through the offset (0 past the mask).
class CCellMask {
public:
    // False when nothing of the cell can be selected (an aligned mask
    // without a tile there).
    bool Load(const TFilterArea& area, int32_t column, int32_t row);
    // The amount of pixel (x, y) of the cell, both 0..127.
    uint8_t At(int32_t x, int32_t y) const { return rows ? rows[y * 128 + x] : 255; }

private:
    const uint8_t* rows = nullptr;
    uint8_t buffer[128 * 128];
};

template <class TCell>
bool WalkCells(const TFilterArea& area, int32_t gridColumns, int32_t gridRows, TCell cell)
{
    int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
    RectToTileRange(area.rect, firstColumn, firstRow, columns, rows);
    const double cells = static_cast<double>(columns) * rows;
    int64_t counted = 0;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            ++counted;
            if (column < 0 || row < 0 || column >= gridColumns || row >= gridRows) continue;
            const TCellResult result = cell(column, row);
            if (result == kCellFailed) return false;
            if (result == kCellDone && !ReportProgressPercent(area.progress, counted / cells * 100.0)) return false;
        }
    }
    return true;
}

}  // namespace vorn
