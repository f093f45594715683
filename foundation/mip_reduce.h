#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/bit_ops.h"
#include "foundation/blit_desc.h"
#include "foundation/image_tile.h"
#include "foundation/pixel_blend.h"
#include "foundation/stale_tiles.h"

namespace vorn {

// Whether a square of `side` pixels at (x, y) reaches into the target: a
// fill of it that then fails found no memory for a tile.
template <class TTarget>
bool SquareReaches(const TTarget& target, int32_t x, int32_t y, int32_t side)
{
    return x < target.width && y < target.height && x + side > 0 && y + side > 0;
}

// How a 2 x 2 block of a tile becomes one pixel of the level below, and how a
// uniform tile becomes a 64 x 64 square, for each kind of chain.
struct TReduce32 {
    using TSource = CImageTile32;
    using TTarget = CImageTile32;
    using TValue = TBpp32;
    // The alpha-weighted mean.
    static TValue Combine(const CImage32& tile, int32_t x, int32_t y) { return tile.Average2x2(x, y); }
    // Combine at x, x + 2, .. x + 2 (count - 1) of the even row y of a whole
    // tile (x even), into out[0 .. count - 1].
    static void CombineRow(const CImage32& tile, int32_t x, int32_t y, int32_t count, TValue* out)
    {
        Average2x2AlphaRow32(tile.pixels + static_cast<size_t>(y) * tile.width + x, tile.width, count, out);
    }
    static bool Uniform(const CImage32& tile, TValue& value) { return tile.IsUniform(value); }
    // Whether a tile all of the pixel at (x, y) reduces to another value than
    // its blocks do: a clear pixel with colour.
    static bool UniformUnlikeBlocks(const CImage32& tile, int32_t x, int32_t y)
    {
        const TBpp32 v = tile.GetPixel(x, y);
        return AlphaOf(v) == 0 && v != 0;
    }
    // False when a tile the square needs cannot be made.
    static bool FillSquare(TTarget& target, int32_t x, int32_t y, int32_t side, TValue value)
    {
        TSpanOp32 fill;
        fill.mode = kFillSet;
        fill.color = value;
        return target.FillRect(fill, x, y, side, side) || !SquareReaches(target, x, y, side);
    }
};

struct TReduce8 {
    using TSource = CImageTile8;
    using TTarget = CImageTile8;
    using TValue = TBpp8;
    // The mean (sum >> 2).
    static TValue Combine(const CImage8& tile, int32_t x, int32_t y) { return tile.Average2x2(x, y); }
    // As TReduce32.
    static void CombineRow(const CImage8& tile, int32_t x, int32_t y, int32_t count, TValue* out)
    {
        const uint8_t* p = tile.pixels + static_cast<size_t>(y) * tile.width + x;
        for (int32_t j = 0; j < count; ++j) out[j] = Average2x2_8(p + 2 * j, tile.width);
    }
    static bool Uniform(const CImage8& tile, TValue& value) { return tile.IsUniform(value); }
    // As TReduce32: the mean of four equal values is the value.
    static bool UniformUnlikeBlocks(const CImage8&, int32_t, int32_t) { return false; }
    // As TReduce32.
    static bool FillSquare(TTarget& target, int32_t x, int32_t y, int32_t side, TValue value)
    {
        TSpanOp fill;
        fill.mode = kFillSet;
        fill.value = value;
        return target.SpanFillRect(fill, x, y, side, side) || !SquareReaches(target, x, y, side);
    }
};

// A 1-bit source reduced to 8-bit coverage: 64 a set bit, 255 for four.
struct TReduce1To8 {
    using TSource = CImageTile1;
    using TTarget = CImageTile8;
    using TValue = TBpp8;
    static TValue Combine(const CImage1& tile, int32_t x, int32_t y)
    {
        return static_cast<TValue>(tile.GetCoverage2x2(x, y));
    }
    // As TReduce32: the set bits of each pair times 64, at most 255.
    static void CombineRow(const CImage1& tile, int32_t x, int32_t y, int32_t count, TValue* out)
    {
        const uint32_t* pairs = GetBitTables().bitPairCount;
        const uint8_t* top = tile.GetRowAddress(y);
        const uint8_t* bottom = tile.GetRowAddress(y + 1);
        for (int32_t j = 0; j < count; ++j) {
            const int32_t pair = x / 2 + j;
            const int shift = (2 * pair) & 7;
            const uint32_t set = pairs[(top[pair / 4] >> shift) & 3] + pairs[(bottom[pair / 4] >> shift) & 3];
            out[j] = static_cast<TValue>(std::min<uint32_t>(255, set * 64));
        }
    }
    static bool Uniform(const CImage1& tile, TValue& value)
    {
        int bit = 0;
        if (!tile.IsUniform(bit)) return false;
        value = bit ? 255 : 0;
        return true;
    }
    // As TReduce32: four set bits are 255 either way.
    static bool UniformUnlikeBlocks(const CImage1&, int32_t, int32_t) { return false; }
    static bool FillSquare(TTarget& target, int32_t x, int32_t y, int32_t side, TValue value)
    {
        return TReduce8::FillSquare(target, x, y, side, value);
    }
};

// A corner pixel of a side x side tile outside `box`, a part that is not the
// whole tile.
inline void CornerOutside(const TTileBox& box, int32_t side, int32_t& x, int32_t& y)
{
    x = box.x0 > 0 ? 0 : side - 1;
    y = box.x0 > 0 || box.x1 < side ? 0 : box.y0 > 0 ? 0 : side - 1;
}

// Writes the half-size reduction of source tile (column, row) into its
// quarter of a target tile: the tile's value when it is uniform, else its
// 2 x 2 combinations. With a part `box` of the tile (the pixels that changed
// since its quarter was made), only the part evened outward is written,
// unless the tile's uniformity may have changed what the rest reduces to;
// returns the part reduced, `box` or the whole tile, or an empty part when
// the target tile the reduction needs cannot be made (memory ran out). A
// target tile is made only for a value that is not 0; an existing one gets
// everything reduced.
// Pixels outside the target are dropped. Only that target tile is touched,
// so source tiles under different target tiles may be reduced on different
// threads.
template <class R>
TTileBox HalveOneTile(typename R::TTarget& target, const typename R::TSource::TTile& tile, int32_t column,
                  int32_t row, const TTileBox& box = kWholeTileBox)
{
    constexpr int32_t kSide = R::TSource::kSide;
    constexpr int32_t kHalf = kSide / 2;
    const int32_t tx = column * kHalf, ty = row * kHalf;
    const int32_t w = std::min(kHalf, target.width - tx), h = std::min(kHalf, target.height - ty);
    int32_t j0 = box.x0 / 2, i0 = box.y0 / 2;
    int32_t j1 = std::min(w, (box.x1 + 1) / 2), i1 = std::min(h, (box.y1 + 1) / 2);
    if (j1 <= j0 || i1 <= i0) return box;
    bool whole = j0 == 0 && i0 == 0 && j1 == w && i1 == h;
    if (!whole) {
        // The uniform value of a tile may differ from its blocks' (a clear
        // colour): when the unchanged pixels could be, or have been, all of
        // such a value, the whole quarter follows the tile's uniformity.
        int32_t cx = 0, cy = 0;
        CornerOutside(box, kSide, cx, cy);
        whole = R::UniformUnlikeBlocks(tile, cx, cy);
    }
    if (whole) j0 = i0 = 0, j1 = w, i1 = h;
    typename R::TValue uniform{};
    const bool flat = whole && R::Uniform(tile, uniform);
    typename R::TValue block[kHalf][kHalf];
    bool any = false;
    for (int32_t i = i0; i < i1; ++i) {
        if (flat) {
            std::fill(block[i] + j0, block[i] + j1, uniform);
        } else {
            R::CombineRow(tile, 2 * j0, 2 * i, j1 - j0, block[i] + j0);
        }
        for (int32_t j = j0; j < j1; ++j) any |= block[i][j] != 0;
    }
    constexpr int32_t kOutSide = R::TTarget::kSide;
    auto* out = any ? target.GetTile(tx / kOutSide, ty / kOutSide) : target.PeekTile(tx / kOutSide, ty / kOutSide);
    if (!out) return any ? TTileBox{} : whole ? kWholeTileBox : box;
    const size_t left = static_cast<size_t>(tx % kOutSide + j0) * sizeof(block[0][0]);
    for (int32_t i = i0; i < i1; ++i)
        std::memcpy(R::TTarget::TileRow(out, ty % kOutSide + i) + left, block[i] + j0, (j1 - j0) * sizeof(block[0][0]));
    return whole ? kWholeTileBox : box;
}

// Writes the half-size reduction of one tiled image into another: the target
// is emptied, then every present source tile reduced as HalveOneTile does (so
// zero results create no tile). False when a target tile could not be made
// (the other tiles are reduced all the same).
template <class R>
bool HalveTileWith(typename R::TTarget* target, const typename R::TSource* source)
{
    if (!target || !source || static_cast<const void*>(target) == static_cast<const void*>(source)) return true;
    target->FreeAllTiles();
    bool whole = true;
    for (int32_t r = 0; r < source->gridRows; ++r)
        for (int32_t c = 0; c < source->gridColumns; ++c)
            if (const auto* tile = source->PeekTile(c, r))
                whole = !HalveOneTile<R>(*target, *tile, c, r).IsEmpty() && whole;
    return whole;
}

}  // namespace vorn
