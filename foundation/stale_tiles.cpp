#include "foundation/stale_tiles.h"

#include <algorithm>

#include "foundation/image_tile.h"

namespace vorn {

void CStaleTiles::Size(int level, int32_t columnCount, int32_t rowCount)
{
    columnCount = std::max(columnCount, 0);
    rowCount = std::max(rowCount, 0);
    if (columns[level] == columnCount && rows[level] == rowCount) return;
    ensuredLevel = 0;
    const bool anyStale = staleCount > 0;
    std::vector<uint8_t>& grid = grids[level];
    staleCount -= std::count(grid.begin(), grid.end(), uint8_t{1});
    const size_t count = static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount);
    grid.assign(count, anyStale ? 1 : 0);
    if (anyStale) staleCount += static_cast<int64_t>(count);
    columns[level] = columnCount;
    rows[level] = rowCount;
}

void CStaleTiles::MarkAll()
{
    ensuredLevel = 0;
    staleCount = 0;
    for (std::vector<uint8_t>& grid : grids) {
        std::fill(grid.begin(), grid.end(), uint8_t{1});
        staleCount += static_cast<int64_t>(grid.size());
    }
}

void CStaleTiles::ClearAll()
{
    for (std::vector<uint8_t>& grid : grids) std::fill(grid.begin(), grid.end(), uint8_t{0});
    staleCount = 0;
}

void CStaleTiles::MarkRect(const NRECT& rect)
{
    if (rect.IsEmpty()) return;
    ensuredLevel = 0;
    const int32_t c0 = std::max(rect.x, 0) / kTileSide, r0 = std::max(rect.y, 0) / kTileSide;
    const int64_t right = static_cast<int64_t>(rect.x) + rect.width - 1;
    const int64_t bottom = static_cast<int64_t>(rect.y) + rect.height - 1;
    if (right < 0 || bottom < 0) return;
    const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(right / kTileSide, columns[0] - 1));
    const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(bottom / kTileSide, rows[0] - 1));
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) Set(0, c, r, true);
}

bool CStaleTiles::Ensured(int level, const NRECT& rect) const
{
    const auto right = [](const NRECT& r) { return int64_t{r.x} + r.width; };
    const auto bottom = [](const NRECT& r) { return int64_t{r.y} + r.height; };
    return ensuredLevel > 0 && level <= ensuredLevel && rect.x >= ensuredRect.x && rect.y >= ensuredRect.y &&
           right(rect) <= right(ensuredRect) && bottom(rect) <= bottom(ensuredRect);
}

void CStaleTiles::NoteEnsured(int level, const NRECT& rect)
{
    ensuredLevel = level;
    ensuredRect = rect;
}

void CStaleTiles::Reduced(int level, int32_t column, int32_t row)
{
    Set(level, column, row, false);
    const int next = level + 1;
    if (next < kGrids && column / 2 < columns[next] && row / 2 < rows[next]) Set(next, column / 2, row / 2, true);
}

void CStaleTiles::Set(int level, int32_t column, int32_t row, bool stale)
{
    uint8_t& cell = grids[level][static_cast<size_t>(row) * columns[level] + column];
    if (cell == static_cast<uint8_t>(stale)) return;
    cell = static_cast<uint8_t>(stale);
    staleCount += stale ? 1 : -1;
}

}  // namespace vorn
