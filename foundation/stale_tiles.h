#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace vorn {

// The tiles of a 7-level chain whose reduction into the level below is due:
// tile (c, r) of level k (0 .. 6) is stale when it changed after its quarter
// of level k + 1 was last made. Reducing a stale tile makes its parent on the
// level below stale in turn. Grids are sized from the levels' grids on use.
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
    // The level-0 tiles under a rectangle of level-0 pixels stale.
    void MarkRect(const NRECT& rect);
    bool Any() const { return staleCount > 0; }
    bool IsStale(int level, int32_t column, int32_t row) const
    {
        return grids[level][static_cast<size_t>(row) * columns[level] + column] != 0;
    }
    // Tile (column, row) of `level` reduced: no longer stale, its parent on
    // the next level (when that level has a grid and holds it) stale.
    void Reduced(int level, int32_t column, int32_t row);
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
    void Set(int level, int32_t column, int32_t row, bool stale);

    std::array<std::vector<uint8_t>, kGrids> grids;
    std::array<int32_t, kGrids> columns{};
    std::array<int32_t, kGrids> rows{};
    int64_t staleCount = 0;
    int ensuredLevel = 0;  // 0: nothing noted
    NRECT ensuredRect;
};

}  // namespace vorn
