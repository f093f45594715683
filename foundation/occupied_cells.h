#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image32.h"
#include "foundation/rect.h"

namespace vorn {

// Which square cells of a 32-bit image hold a pixel other than zero, so that
// a blit of a mostly empty image (the view's rendering of a vector layer) in
// a mode that leaves the destination where the source is empty can skip the
// empty cells and change exactly what the whole blit changes.
class COccupiedCells {
public:
    static constexpr int kCellSide = 32;

    // Marks the cells of the image; cells lie on a grid anchored at 0, 0.
    void Build(const CImage32& image);
    void Clear();
    bool IsOccupied(int column, int row) const
    {
        return column >= 0 && row >= 0 && column < columns && row < rows &&
               occupied[static_cast<size_t>(row) * columns + column] != 0;
    }

    // Calls f(rect) for each run of occupied cells along a row of cells,
    // clipped to `clip` and to the image the cells were built from.
    template <class F>
    void ForEachRun(const NRECT& clip, F&& f) const
    {
        const int32_t x0 = clip.x < 0 ? 0 : clip.x, y0 = clip.y < 0 ? 0 : clip.y;
        const int32_t x1 = clip.x + clip.width < width ? clip.x + clip.width : width;
        const int32_t y1 = clip.y + clip.height < height ? clip.y + clip.height : height;
        if (x1 <= x0 || y1 <= y0) return;
        for (int row = y0 / kCellSide; row * kCellSide < y1; ++row) {
            const int32_t top = row * kCellSide > y0 ? row * kCellSide : y0;
            const int32_t bottom = (row + 1) * kCellSide < y1 ? (row + 1) * kCellSide : y1;
            for (int column = x0 / kCellSide; column * kCellSide < x1;) {
                if (!IsOccupied(column, row)) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column * kCellSide < x1 && IsOccupied(column, row)) ++column;
                const int32_t left = first * kCellSide > x0 ? first * kCellSide : x0;
                const int32_t right = column * kCellSide < x1 ? column * kCellSide : x1;
                f(NRECT(left, top, right - left, bottom - top));
            }
        }
    }

private:
    int32_t width = 0, height = 0;
    int columns = 0, rows = 0;
    std::vector<uint8_t> occupied;
};

}  // namespace vorn
