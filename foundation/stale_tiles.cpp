/*
 * Tracks, level by level, which tiles have changed since they were last reduced, and within what
 * bounds. Marks enter at level 0 through MarkRect or in every grid through MarkAll; Reduced then
 * cleans one tile and passes its halved bounds to the parent, so levels have to be worked through
 * in ascending order. staleCount equals the number of non-empty boxes over all grids, and every
 * change to a box has to keep it in step.
 */
#include "foundation/stale_tiles.h"

#include <algorithm>

#include "foundation/image_tile.h"

namespace vorn {

namespace {

bool IsStaleCell(const TTileBox& box) { return !box.IsEmpty(); }

}  // namespace

void CStaleTiles::Size(int level, int32_t columnCount, int32_t rowCount)
{
    columnCount = std::max(columnCount, 0);
    rowCount = std::max(rowCount, 0);
    if (columns[level] == columnCount && rows[level] == rowCount) return;
    ensuredLevel = 0;
    // Read before this grid's own stale tiles are subtracted, so that a grid which held the only
    // stale ones still comes back all stale.
    const bool anyStale = staleCount > 0;
    std::vector<TTileBox>& grid = grids[level];
    staleCount -= std::count_if(grid.begin(), grid.end(), IsStaleCell);
    const size_t count = static_cast<size_t>(columnCount) * static_cast<size_t>(rowCount);
    grid.assign(count, anyStale ? kWholeTileBox : TTileBox{});
    if (anyStale) staleCount += static_cast<int64_t>(count);
    columns[level] = columnCount;
    rows[level] = rowCount;
}

void CStaleTiles::MarkAll()
{
    ensuredLevel = 0;
    staleCount = 0;
    for (std::vector<TTileBox>& grid : grids) {
        std::fill(grid.begin(), grid.end(), kWholeTileBox);
        staleCount += static_cast<int64_t>(grid.size());
    }
}

void CStaleTiles::ClearAll()
{
    for (std::vector<TTileBox>& grid : grids) std::fill(grid.begin(), grid.end(), TTileBox{});
    staleCount = 0;
}

void CStaleTiles::MarkRect(const NRECT& rect)
{
    if (rect.IsEmpty()) return;
    ensuredLevel = 0;
    // Clipping to 0 keeps the tile indices below from going negative; the far edges are summed in
    // 64 bits because x + width may not fit in 32.
    const int64_t left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    const int64_t right = static_cast<int64_t>(rect.x) + rect.width;  // exclusive
    const int64_t bottom = static_cast<int64_t>(rect.y) + rect.height;
    if (right <= 0 || bottom <= 0) return;
    const auto c0 = static_cast<int32_t>(left / kTileSide), r0 = static_cast<int32_t>(top / kTileSide);
    // The last column touched is right - 1, so an edge exactly on a tile border does not mark the
    // next tile. A grid of no columns gives c1 = -1 and the loops mark nothing.
    const int32_t c1 = static_cast<int32_t>(std::min<int64_t>((right - 1) / kTileSide, columns[0] - 1));
    const int32_t r1 = static_cast<int32_t>(std::min<int64_t>((bottom - 1) / kTileSide, rows[0] - 1));
    // The rectangle's part of a tile starting at `origin`, on one axis.
    const auto part = [](int64_t from, int64_t to, int64_t origin, uint8_t& lo, uint8_t& hi) {
        lo = static_cast<uint8_t>(std::max<int64_t>(from - origin, 0));
        hi = static_cast<uint8_t>(std::min<int64_t>(to - origin, kTileSide));
    };
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            TTileBox box;
            part(left, right, int64_t{c} * kTileSide, box.x0, box.x1);
            part(top, bottom, int64_t{r} * kTileSide, box.y0, box.y1);
            Join(0, c, r, box);
        }
    }
}

bool CStaleTiles::Ensured(int level, const NRECT& rect) const
{
    const auto right = [](const NRECT& r) { return int64_t{r.x} + r.width; };
    const auto bottom = [](const NRECT& r) { return int64_t{r.y} + r.height; };
    // The test for ensuredLevel > 0 matters for level 0, which would otherwise pass the level
    // comparison with nothing noted.
    return ensuredLevel > 0 && level <= ensuredLevel && rect.x >= ensuredRect.x && rect.y >= ensuredRect.y &&
           right(rect) <= right(ensuredRect) && bottom(rect) <= bottom(ensuredRect);
}

void CStaleTiles::NoteEnsured(int level, const NRECT& rect)
{
    ensuredLevel = level;
    ensuredRect = rect;
}

void CStaleTiles::Reduced(int level, int32_t column, int32_t row, const TTileBox& box)
{
    TTileBox& cell = grids[level][static_cast<size_t>(row) * columns[level] + column];
    if (cell.IsEmpty()) return;
    cell = TTileBox{};
    --staleCount;
    const int next = level + 1;
    if (next >= kGrids || column / 2 >= columns[next] || row / 2 >= rows[next]) return;
    // A pixel of the next level reduces a 2 x 2 block, so the part is evened
    // outward; the tile fills one quarter of its parent.
    const auto halve = [](uint8_t from, uint8_t to, int32_t odd, uint8_t& lo, uint8_t& hi) {
        // From 3 to 6, the pixels 3, 4 and 5 give lo = offset + 1 and hi = offset + 3: the start
        // rounds down and the exclusive end rounds up, so no touched parent pixel is lost.
        const int32_t offset = odd ? kTileSide / 2 : 0;
        lo = static_cast<uint8_t>(offset + from / 2);
        hi = static_cast<uint8_t>(offset + (to + 1) / 2);
    };
    TTileBox parent;
    halve(box.x0, box.x1, column & 1, parent.x0, parent.x1);
    halve(box.y0, box.y1, row & 1, parent.y0, parent.y1);
    Join(next, column / 2, row / 2, parent);
}

void CStaleTiles::Join(int level, int32_t column, int32_t row, const TTileBox& box)
{
    if (box.IsEmpty()) return;
    TTileBox& cell = grids[level][static_cast<size_t>(row) * columns[level] + column];
    if (cell.IsEmpty()) {
        cell = box;
        ++staleCount;
        return;
    }
    // The union is a single bounding box and can take in unchanged pixels: columns 0 .. 2 joined
    // with 10 .. 12 give 0 .. 12. The tile was counted when it first became stale, so staleCount
    // stays.
    cell.x0 = std::min(cell.x0, box.x0);
    cell.y0 = std::min(cell.y0, box.y0);
    cell.x1 = std::max(cell.x1, box.x1);
    cell.y1 = std::max(cell.y1, box.y1);
}

}  // namespace vorn
