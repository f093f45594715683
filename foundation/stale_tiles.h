#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "foundation/tile_bytes.h"

namespace vorn {

// The changed part of one tile, in its own pixels: columns x0 .. x1 - 1 and
// rows y0 .. y1 - 1 (0 .. kTileSide); empty when x1 <= x0.
struct TTileBox {
    uint8_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// The whole of a tile, as a part.
constexpr TTileBox kWholeTileBox{0, 0, static_cast<uint8_t>(kTileSide), static_cast<uint8_t>(kTileSide)};

// The tiles of a 7-level chain whose reduction into the level below is due:
// tile (c, r) of level k (0 .. 6) is stale when it changed after its quarter
// of level k + 1 was last made, and keeps the bounds of what changed, so that
// a stroke's few pixels are reduced rather than the whole tile. Reducing a
// stale tile makes the halved bounds stale in its parent on the level below.
// Grids are sized from the levels' grids on use.
class CStaleTiles {
public:
    static constexpr int kGrids = 7;

    // Sizes grid `level` to columns x rows; a grid that changes size becomes
    // all stale when any tile was stale, else all clean.
    void Size(int level, int32_t columns, int32_t rows);
    // Every tile of every sized grid stale.
    void MarkAll();
    // Nothing stale.
    void ClearAll();
    // The level-0 pixels of a rectangle stale, joining what each tile
    // under it already had.
    void MarkRect(const NRECT& rect);
    bool Any() const { return staleCount > 0; }
    bool IsStale(int level, int32_t column, int32_t row) const
    {
        return !Cell(level, column, row).IsEmpty();
    }
    // The stale part of tile (column, row) of `level`; empty when clean.
    TTileBox Box(int level, int32_t column, int32_t row) const { return Cell(level, column, row); }
    // The part `reduced` of tile (column, row) of `level`, holding its stale
    // part, reduced: the tile no longer stale, the pixels that part reduces
    // into (evened outward) stale in its parent on the next level, when that
    // level has a grid and holds it.
    void Reduced(int level, int32_t column, int32_t row, const TTileBox& reduced);
    // Whether levels 1 .. level were last made whole under `rect` (level-0
    // pixels) or a rectangle holding it, with nothing marked since: a
    // reduction over it would find nothing stale.
    bool Ensured(int level, const NRECT& rect) const;
    // Levels 1 .. level made whole under `rect`; the rectangle noted is
    // forgotten at the next mark or change of a grid's size.
    void NoteEnsured(int level, const NRECT& rect);
    int32_t Columns(int level) const { return columns[level]; }
    int32_t Rows(int level) const { return rows[level]; }

private:
    const TTileBox& Cell(int level, int32_t column, int32_t row) const
    {
        return grids[level][static_cast<size_t>(row) * columns[level] + column];
    }
    // Joins `box` to the stale part of a tile.
    void Join(int level, int32_t column, int32_t row, const TTileBox& box);

    std::array<std::vector<TTileBox>, kGrids> grids;
    std::array<int32_t, kGrids> columns{};
    std::array<int32_t, kGrids> rows{};
    int64_t staleCount = 0;
    int ensuredLevel = 0;  // 0: nothing noted
    NRECT ensuredRect;
};

}  // namespace vorn
