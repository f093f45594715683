#include "foundation/manga_mipmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/clip.h"
#include "foundation/mip_reduce.h"
#include "foundation/tile_position.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

constexpr int kLevels = kChainLevels;
// Rectangles with w + h up to this take the pixel path of a level update.
constexpr int32_t kSmallRect = 255;

// Stores one level pixel; false when the tile it needs cannot be made.
template <class TTiled, class TValue>
bool StoreLevelPixel(TTiled& target, int32_t x, int32_t y, TValue v)
{
    if (v != 0 && x >= 0 && y >= 0 && x < target.width && y < target.height &&
        !target.GetTile(x / kTileSide, y / kTileSide))
        return false;
    target.SetPixel(x, y, v);
    return true;
}

// One level of a rectangle update: target level T from source level S over
// the rectangle (x, y, w, h) of S pixels. False when a tile of T could not
// be made (the rest is updated all the same).
template <class R>
bool UpdateLevelRect(typename R::TTarget* target, const typename R::TSource* source, int32_t x, int32_t y, int32_t w,
                     int32_t h)
{
    if (!target || !source) return true;
    bool whole = true;
    if (w + h <= kSmallRect) {
        for (int32_t yy = y; yy < y + h; yy += 2) {
            for (int32_t xx = x; xx < x + w; xx += 2) {
                typename R::TValue v = 0;
                const bool inside = xx >= 0 && yy >= 0 && xx < source->width && yy < source->height;
                const auto* tile = inside ? source->PeekTile(xx / kTileSide, yy / kTileSide) : nullptr;
                if (tile) v = R::Combine(*tile, xx & (kTileSide - 1), yy & (kTileSide - 1));
                whole = StoreLevelPixel(*target, xx / 2, yy / 2, v) && whole;
            }
        }
        return whole;
    }
    NRECT grid(x, y, w, h);
    grid.AlignToGrid(kTileSide);
    for (int32_t r = grid.y / kTileSide; r < (grid.y + grid.height) / kTileSide; ++r) {
        for (int32_t c = grid.x / kTileSide; c < (grid.x + grid.width) / kTileSide; ++c) {
            const auto* tile = source->PeekTile(c, r);
            const int32_t tx = c * (kTileSide / 2), ty = r * (kTileSide / 2);
            typename R::TValue uniform = 0;
            if (!tile) {
                whole = R::FillSquare(*target, tx, ty, kTileSide / 2, 0) && whole;
            } else if (R::Uniform(*tile, uniform)) {
                whole = R::FillSquare(*target, tx, ty, kTileSide / 2, uniform) && whole;
            } else {
                for (int32_t j = 0; j < kTileSide / 2; ++j) {
                    for (int32_t i = 0; i < kTileSide / 2; ++i)
                        whole = StoreLevelPixel(*target, tx + i, ty + j, R::Combine(*tile, 2 * i, 2 * j)) && whole;
                }
            }
        }
    }
    return whole;
}

// Clips the rectangle to the base and evens it; false when nothing is left.
bool PrepareRect(int32_t baseWidth, int32_t baseHeight, int32_t& x, int32_t& y, int32_t& w, int32_t& h)
{
    NRECT r;
    r.Set(x, y, w, h);
    if (!ClipRectToSize(TClipSize{baseWidth, baseHeight}, r)) return false;
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
    x &= ~1;
    y &= ~1;
    w += w & 1;
    h += h & 1;
    return true;
}

// Rectangle update of a whole chain: level 1 from the base through R0, the
// others from the level above through Rn. False when memory for a level
// tile ran out.
template <class R0, class Rn, class TLevel>
bool UpdateChainRect(const typename R0::TSource* base, TLevel* const* levels, int32_t x, int32_t y, int32_t w,
                     int32_t h)
{
    if (!PrepareRect(base->width, base->height, x, y, w, h)) return true;
    bool whole = UpdateLevelRect<R0>(levels[1], base, x, y, w, h);
    for (int k = 2; k <= kLevels; ++k) {
        x /= 2;
        y /= 2;
        w /= 2;
        h /= 2;
        whole = UpdateLevelRect<Rn>(levels[k], levels[k - 1], x, y, w, h) && whole;
    }
    return whole;
}

template <class TLevel>
void ClearLevels(TLevel* const* levels)
{
    for (int k = 1; k <= kLevels; ++k) {
        if (levels[k]) levels[k]->FreeAllTiles();
    }
}

template <class TLevel>
bool CopyChainLevels(TLevel* const* to, TLevel* const* from)
{
    bool copied = true;
    for (int k = 1; k <= kLevels; ++k) {
        if (to[k] && from[k]) copied = to[k]->CopyFrom(*from[k]) && copied;
    }
    return copied;
}

// Sizes the stale grids from the base's and the levels' tile grids.
template <class TBase, class TLevel>
void SizeStaleGrids(CStaleTiles& stale, const TBase& base, TLevel* const* levels)
{
    stale.Size(0, base.gridColumns, base.gridRows);
    for (int k = 1; k < CStaleTiles::kGrids; ++k) stale.Size(k, levels[k]->gridColumns, levels[k]->gridRows);
}

// The stale part `box` of source tile (column, row) reduced into its quarter
// of the target; returns the part reduced, empty when memory ran out (see
// HalveOneTile). An absent tile clears the whole quarter of a present
// target tile, as what the quarter held need not have come from the box
// alone.
template <class R>
TTileBox ReduceTileAt(typename R::TTarget& target, const typename R::TSource& source, int32_t column, int32_t row,
                      const TTileBox& box)
{
    // A base tile an open kept packed is reduced without being kept.
    if (const auto* tile = source.PeekTileOnce(column, row)) return HalveOneTile<R>(target, *tile, column, row, box);
    if (source.HasTile(column, row)) return TTileBox{};  // kept packed, and no memory to read it
    constexpr int32_t kHalf = kTileSide / 2;
    const int32_t tx = column * kHalf, ty = row * kHalf;
    const int32_t w = std::min(kHalf, target.width - tx), h = std::min(kHalf, target.height - ty);
    auto* out = w > 0 && h > 0 ? target.PeekTile(tx / kTileSide, ty / kTileSide) : nullptr;
    if (!out) return box;
    using TStored = typename R::TTarget::TStored;
    const size_t left = static_cast<size_t>(tx % kTileSide) * sizeof(TStored);
    for (int32_t i = 0; i < h; ++i)
        std::memset(R::TTarget::TileRow(out, ty % kTileSide + i) + left, 0, w * sizeof(TStored));
    return kWholeTileBox;
}

// Reduces the stale tiles of level k (the source) under a rectangle of base
// pixels into level k + 1, one job per target tile. False when a tile could
// not be reduced for want of memory: it stays stale, for the next call.
template <class R>
bool ReduceStaleLevel(typename R::TTarget& target, const typename R::TSource& source, CStaleTiles& stale, int k,
                      const NRECT& rect)
{
    const int shift = 7 + k;  // base pixels to level-k tiles
    const int64_t right = static_cast<int64_t>(rect.x) + rect.width - 1;
    const int64_t bottom = static_cast<int64_t>(rect.y) + rect.height - 1;
    if (rect.IsEmpty() || right < 0 || bottom < 0) return true;
    const int32_t c0 = std::max(rect.x, 0) >> shift, r0 = std::max(rect.y, 0) >> shift;
    const int32_t c1 = static_cast<int32_t>(std::min<int64_t>(right >> shift, stale.Columns(k) - 1));
    const int32_t r1 = static_cast<int32_t>(std::min<int64_t>(bottom >> shift, stale.Rows(k) - 1));
    std::vector<TTilePosition> parents;
    for (int32_t r = r0 & ~1; r <= r1; r += 2) {
        for (int32_t c = c0 & ~1; c <= c1; c += 2) {
            bool due = false;
            for (int32_t j = std::max(r, r0); j <= std::min(r + 1, r1); ++j)
                for (int32_t i = std::max(c, c0); i <= std::min(c + 1, c1); ++i) due |= stale.IsStale(k, i, j);
            if (due) parents.push_back(TTilePosition{c, r});
        }
    }
    // The stale tiles of a parent, with the place of each among its four.
    auto eachDue = [&](const TTilePosition& at, auto&& step) {
        for (int32_t j = std::max(at.row, r0); j <= std::min(at.row + 1, r1); ++j)
            for (int32_t i = std::max(at.column, c0); i <= std::min(at.column + 1, c1); ++i)
                if (stale.IsStale(k, i, j)) step(i, j, 2 * (j - at.row) + i - at.column);
    };
    std::vector<std::array<TTileBox, 4>> reduced(parents.size());
    ParallelFor(static_cast<int32_t>(parents.size()), [&](int32_t p) {
        eachDue(parents[p], [&](int32_t i, int32_t j, int quarter) {
            reduced[p][quarter] = ReduceTileAt<R>(target, source, i, j, stale.Box(k, i, j));
        });
    });
    bool whole = true;
    for (size_t p = 0; p < parents.size(); ++p)
        eachDue(parents[p], [&](int32_t i, int32_t j, int quarter) {
            const TTileBox& part = reduced[p][quarter];
            if (part.IsEmpty())
                whole = false;
            else
                stale.Reduced(k, i, j, part);
        });
    return whole;
}

// EnsureBuilt of a chain: level 1 from the base through R0, the others from
// the level above through Rn, up to `level`.
template <class R0, class Rn, class TLevel>
void ReduceStaleChain(const typename R0::TSource& base, TLevel* const* levels, CStaleTiles& stale, int level,
                      const NRECT& rect)
{
    // A view asks again at every redraw for the same part of a page whose
    // other parts stay stale: a scan that would find nothing is skipped.
    // The levels' grids follow the base's, which is checked alone.
    level = std::min(level, kLevels);
    if (!stale.Any() || level < 1) return;
    if (stale.Columns(0) == base.gridColumns && stale.Rows(0) == base.gridRows && stale.Ensured(level, rect)) return;
    SizeStaleGrids(stale, base, levels);
    bool whole = ReduceStaleLevel<R0>(*levels[1], base, stale, 0, rect);
    for (int k = 1; k < level; ++k) whole = ReduceStaleLevel<Rn>(*levels[k + 1], *levels[k], stale, k, rect) && whole;
    if (whole) stale.NoteEnsured(level, rect);
}

// Levels that a resize left unsized (0 x 0) for want of memory are sized
// again, emptied and left all stale, for the reduction that follows to make
// them whole; they stay so while memory still lacks.
template <class TChain, class TBase>
void SizeLevelsAgain(TChain& chain, const TBase& base)
{
    if (!chain.LevelsSizedFrom(base.width, base.height) && chain.ResizeLevels()) chain.MarkStale();
}

// Rebuild of a whole chain: level 1 from the base through R0, the others
// from the level above through Rn. When memory for a level tile ran out,
// the chain is left whole to EnsureBuilt, its levels keeping what was made.
template <class R0, class Rn, class TChain>
void RebuildChain(TChain& chain, const typename R0::TSource* base)
{
    bool whole = HalveTileWith<R0>(chain.levels[1], base);
    for (int k = 1; k < kLevels; ++k) whole = HalveTileWith<Rn>(chain.levels[k + 1], chain.levels[k]) && whole;
    if (!whole) chain.MarkStaleKeepingLevels();
}

// A chain whose levels could not all be copied for want of memory is left
// to be built again from its base; `copied` is passed on.
template <class TChain>
bool KeepCopied(TChain& chain, bool copied)
{
    if (!copied) chain.MarkStaleKeepingLevels();
    return copied;
}

// The whole of any base.
const NRECT kEveryPixel(0, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());

}  // namespace

void HalveTile8(CImageTile8* destination, const CImageTile8* source)
{
    HalveTileWith<TReduce8>(destination, source);
}

void HalveTile1To8(CImageTile8* destination, const CImageTile1* source)
{
    HalveTileWith<TReduce1To8>(destination, source);
}

bool CMangaMipmap32::Rebuild()
{
    staleTiles.ClearAll();
    if (!levels[0]) return false;
    RebuildChain<TReduce32, TReduce32>(*this, levels[0]);
    return true;
}

void CMangaMipmap32::Clear()
{
    if (levels[0]) ClearLevels(levels.data());
}

bool CMangaMipmap32::CopyLevels(const CMangaMipmap32& source)
{
    staleTiles = source.staleTiles;
    return KeepCopied(*this, CopyChainLevels(levels.data(), source.levels.data()));
}

bool CMangaMipmap32::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!levels[0]) return false;
    if (staleTiles.Any()) {
        MarkRect(NRECT(x, y, w, h));
        return true;
    }
    if (!UpdateChainRect<TReduce32, TReduce32>(levels[0], levels.data(), x, y, w, h)) MarkRect(NRECT(x, y, w, h));
    return true;
}

void CMangaMipmap32::MarkRect(const NRECT& rect)
{
    if (!levels[0]) return;
    SizeStaleGrids(staleTiles, *levels[0], levels.data());
    staleTiles.MarkRect(rect);
}

void CMangaMipmap32::MarkStale()
{
    Clear();
    MarkStaleKeepingLevels();
}

void CMangaMipmap32::MarkStaleKeepingLevels()
{
    if (!levels[0]) return;
    SizeStaleGrids(staleTiles, *levels[0], levels.data());
    staleTiles.MarkAll();
}

void CMangaMipmap32::EnsureBuilt()
{
    EnsureBuilt(kLevels, kEveryPixel);
}

void CMangaMipmap32::EnsureBuilt(int level, const NRECT& rect)
{
    if (!levels[0]) return;
    SizeLevelsAgain(*this, *levels[0]);
    ReduceStaleChain<TReduce32, TReduce32>(*levels[0], levels.data(), staleTiles, level, rect);
}

bool CMangaMipmap8::Resize() { return ResizeLevels(); }

bool CMangaMipmap8::Rebuild()
{
    staleTiles.ClearAll();
    if (!levels[0]) return false;
    RebuildChain<TReduce8, TReduce8>(*this, levels[0]);
    return true;
}

void CMangaMipmap8::Clear()
{
    if (levels[0]) ClearLevels(levels.data());
}

bool CMangaMipmap8::CopyLevels(const CMangaMipmap8& source)
{
    staleTiles = source.staleTiles;
    return KeepCopied(*this, CopyChainLevels(levels.data(), source.levels.data()));
}

bool CMangaMipmap8::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!levels[0]) return false;
    if (staleTiles.Any()) {
        MarkRect(NRECT(x, y, w, h));
        return true;
    }
    if (!UpdateChainRect<TReduce8, TReduce8>(levels[0], levels.data(), x, y, w, h)) MarkRect(NRECT(x, y, w, h));
    return true;
}

void CMangaMipmap8::MarkRect(const NRECT& rect)
{
    if (!levels[0]) return;
    SizeStaleGrids(staleTiles, *levels[0], levels.data());
    staleTiles.MarkRect(rect);
}

void CMangaMipmap8::MarkStale()
{
    Clear();
    MarkStaleKeepingLevels();
}

void CMangaMipmap8::MarkStaleKeepingLevels()
{
    if (!levels[0]) return;
    SizeStaleGrids(staleTiles, *levels[0], levels.data());
    staleTiles.MarkAll();
}

void CMangaMipmap8::EnsureBuilt()
{
    EnsureBuilt(kLevels, kEveryPixel);
}

void CMangaMipmap8::EnsureBuilt(int level, const NRECT& rect)
{
    if (!levels[0]) return;
    SizeLevelsAgain(*this, *levels[0]);
    ReduceStaleChain<TReduce8, TReduce8>(*levels[0], levels.data(), staleTiles, level, rect);
}

bool CMangaMipmap1::Resize() { return ResizeLevels(); }

bool CMangaMipmap1::Rebuild()
{
    staleTiles.ClearAll();
    if (!source) return false;
    RebuildChain<TReduce1To8, TReduce8>(*this, source);
    return true;
}

void CMangaMipmap1::Clear()
{
    if (source) ClearLevels(levels.data());
}

bool CMangaMipmap1::CopyLevels(const CMangaMipmap1& other)
{
    staleTiles = other.staleTiles;
    return KeepCopied(*this, CopyChainLevels(levels.data(), other.levels.data()));
}

bool CMangaMipmap1::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!source) return false;
    if (staleTiles.Any()) {
        MarkRect(NRECT(x, y, w, h));
        return true;
    }
    if (!UpdateChainRect<TReduce1To8, TReduce8>(source, levels.data(), x, y, w, h)) MarkRect(NRECT(x, y, w, h));
    return true;
}

void CMangaMipmap1::MarkRect(const NRECT& rect)
{
    if (!source) return;
    SizeStaleGrids(staleTiles, *source, levels.data());
    staleTiles.MarkRect(rect);
}

void CMangaMipmap1::MarkStale()
{
    Clear();
    MarkStaleKeepingLevels();
}

void CMangaMipmap1::MarkStaleKeepingLevels()
{
    if (!source) return;
    SizeStaleGrids(staleTiles, *source, levels.data());
    staleTiles.MarkAll();
}

void CMangaMipmap1::EnsureBuilt()
{
    EnsureBuilt(kLevels, kEveryPixel);
}

void CMangaMipmap1::EnsureBuilt(int level, const NRECT& rect)
{
    if (!source) return;
    SizeLevelsAgain(*this, *source);
    ReduceStaleChain<TReduce1To8, TReduce8>(*source, levels.data(), staleTiles, level, rect);
}

}  // namespace vorn
