#include "foundation/manga_mipmap.h"


#include "foundation/clip.h"
#include "foundation/mip_reduce.h"

namespace vorn {

namespace {

constexpr int kLevels = 7;
// Rectangles with w + h up to this take the pixel path of a level update.
constexpr int32_t kSmallRect = 255;

// One level of a rectangle update: target level T from source level S over
// the rectangle (x, y, w, h) of S pixels.
template <class R>
void UpdateLevelRect(typename R::TTarget* target, const typename R::TSource* source, int32_t x, int32_t y,
                     int32_t w, int32_t h)
{
    if (!target || !source) return;
    if (w + h <= kSmallRect) {
        for (int32_t yy = y; yy < y + h; yy += 2) {
            for (int32_t xx = x; xx < x + w; xx += 2) {
                typename R::TValue v = 0;
                const bool inside = xx >= 0 && yy >= 0 && xx < source->width && yy < source->height;
                const auto* tile = inside ? source->PeekTile(xx / kTileSide, yy / kTileSide) : nullptr;
                if (tile) v = R::Combine(*tile, xx & (kTileSide - 1), yy & (kTileSide - 1));
                target->SetPixel(xx / 2, yy / 2, v);
            }
        }
        return;
    }
    NRECT grid(x, y, w, h);
    grid.AlignToGrid(kTileSide);
    for (int32_t r = grid.y / kTileSide; r < (grid.y + grid.height) / kTileSide; ++r) {
        for (int32_t c = grid.x / kTileSide; c < (grid.x + grid.width) / kTileSide; ++c) {
            const auto* tile = source->PeekTile(c, r);
            const int32_t tx = c * (kTileSide / 2), ty = r * (kTileSide / 2);
            typename R::TValue uniform = 0;
            if (!tile) {
                R::FillSquare(*target, tx, ty, kTileSide / 2, 0);
            } else if (R::Uniform(*tile, uniform)) {
                R::FillSquare(*target, tx, ty, kTileSide / 2, uniform);
            } else {
                for (int32_t j = 0; j < kTileSide / 2; ++j) {
                    for (int32_t i = 0; i < kTileSide / 2; ++i) target->SetPixel(tx + i, ty + j, R::Combine(*tile, 2 * i, 2 * j));
                }
            }
        }
    }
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
// others from the level above through Rn.
template <class R0, class Rn, class TLevel>
void UpdateChainRect(const typename R0::TSource* base, TLevel* const* levels, int32_t x, int32_t y, int32_t w,
                     int32_t h)
{
    if (!PrepareRect(base->width, base->height, x, y, w, h)) return;
    UpdateLevelRect<R0>(levels[1], base, x, y, w, h);
    for (int k = 2; k <= kLevels; ++k) {
        x /= 2;
        y /= 2;
        w /= 2;
        h /= 2;
        UpdateLevelRect<Rn>(levels[k], levels[k - 1], x, y, w, h);
    }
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
    stale = false;
    return CMipmapTile::Rebuild();
}

void CMangaMipmap32::Clear()
{
    if (levels[0]) ClearLevels(levels.data());
}

bool CMangaMipmap32::CopyLevels(const CMangaMipmap32& source)
{
    stale = source.stale;
    return CopyChainLevels(levels.data(), source.levels.data());
}

bool CMangaMipmap32::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!levels[0]) return false;
    if (stale) return true;
    UpdateChainRect<TReduce32, TReduce32>(levels[0], levels.data(), x, y, w, h);
    return true;
}

void CMangaMipmap32::MarkStale()
{
    Clear();
    stale = true;
}

void CMangaMipmap32::EnsureBuilt()
{
    if (stale) Rebuild();
}

bool CMangaMipmap8::Resize() { return ResizeLevels(); }

bool CMangaMipmap8::Rebuild()
{
    stale = false;
    if (!levels[0]) return false;
    for (int k = 0; k < kLevels; ++k) HalveTile8(levels[k + 1], levels[k]);
    return true;
}

void CMangaMipmap8::Clear()
{
    if (levels[0]) ClearLevels(levels.data());
}

bool CMangaMipmap8::CopyLevels(const CMangaMipmap8& source)
{
    stale = source.stale;
    return CopyChainLevels(levels.data(), source.levels.data());
}

bool CMangaMipmap8::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!levels[0]) return false;
    if (stale) return true;
    UpdateChainRect<TReduce8, TReduce8>(levels[0], levels.data(), x, y, w, h);
    return true;
}

void CMangaMipmap8::MarkStale()
{
    Clear();
    stale = true;
}

void CMangaMipmap8::EnsureBuilt()
{
    if (stale) Rebuild();
}

bool CMangaMipmap1::Resize() { return ResizeLevels(); }

bool CMangaMipmap1::Rebuild()
{
    stale = false;
    if (!source) return false;
    HalveTile1To8(levels[1], source);
    for (int k = 1; k < kLevels; ++k) HalveTile8(levels[k + 1], levels[k]);
    return true;
}

void CMangaMipmap1::Clear()
{
    if (source) ClearLevels(levels.data());
}

bool CMangaMipmap1::CopyLevels(const CMangaMipmap1& other)
{
    stale = other.stale;
    return CopyChainLevels(levels.data(), other.levels.data());
}

bool CMangaMipmap1::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!source) return false;
    if (stale) return true;
    UpdateChainRect<TReduce1To8, TReduce8>(source, levels.data(), x, y, w, h);
    return true;
}

void CMangaMipmap1::MarkStale()
{
    Clear();
    stale = true;
}

void CMangaMipmap1::EnsureBuilt()
{
    if (stale) Rebuild();
}

}  // namespace vorn
