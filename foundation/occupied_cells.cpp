/*
 * Divides an image into square cells and marks those with a nonzero pixel, one parallel job per
 * row of cells. The marks are a snapshot: Build must run again after the pixels change, and an
 * image without pixels gives an empty grid.
 */
#include "foundation/occupied_cells.h"

#include "platform/parallel_jobs.h"

namespace vorn {

void COccupiedCells::Build(const CImage32& image)
{
    width = image.pixels ? image.width : 0;
    height = image.pixels ? image.height : 0;
    // Rounded up to keep partial cells: width 70 gives 3 columns, the last 6 pixels wide.
    columns = (width + kCellSide - 1) / kCellSide;
    rows = (height + kCellSide - 1) / kCellSide;
    occupied.assign(static_cast<size_t>(columns) * rows, 0);
    ParallelFor(rows, [&](int32_t row) {
        // Each job writes only its own row's marks, so the jobs need no lock.
        uint8_t* marks = occupied.data() + static_cast<size_t>(row) * columns;
        const int32_t bottom = (row + 1) * kCellSide < height ? (row + 1) * kCellSide : height;
        for (int32_t y = row * kCellSide; y < bottom; ++y) {
            const TBpp32* line = image.pixels + static_cast<size_t>(y) * image.width;
            for (int column = 0; column < columns; ++column) {
                if (marks[column]) continue;
                const int32_t end = (column + 1) * kCellSide < width ? (column + 1) * kCellSide : width;
                TBpp32 any = 0;
                for (int32_t x = column * kCellSide; x < end; ++x) any |= line[x];
                marks[column] = any != 0;
            }
        }
    });
}

void COccupiedCells::Clear()
{
    width = height = 0;
    columns = rows = 0;
    occupied.clear();
}

}  // namespace vorn
