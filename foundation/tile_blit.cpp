#include "foundation/tile_blit.h"

#include "foundation/clip.h"
#include "foundation/coverage_rows.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"
#include "foundation/scaled_blit.h"

namespace vorn {

namespace {

TBpp32* ImageRow(CImage32& img, int32_t y) { return img.pixels + static_cast<size_t>(y) * img.width; }

// Rows of a clipped blit from a tiled source, skipped where the source span
// has no tile and the mode needs a source. `row` runs the row operation for
// one source row s into destination row y.
template <class TSource, class RowFn>
bool ForEachSourceRow(int mode, const TSource& src, TClipSize dstSize, TBlitRect r, RowFn row)
{
    if (!ClipBlitRects(TClipSize{src.width, src.height}, dstSize, r)) return false;
    const bool needsSource = BlendModeNeedsSource(mode);
    for (int32_t k = 0; k < r.height; ++k) {
        const int32_t s = r.sy + k;
        if (needsSource && !src.HasTilesInRowSpan(r.sx, s, r.width)) continue;
        src.GetRow(src.rowBuffer, r.sx, s, r.width);
        row(r, s, r.dy + k);
    }
    return true;
}

// A tile blit into a plain 32-bit image with one of the row operations that
// take (descriptor, source row, source x, destination row, destination x, n).
template <class TSource, class TSourcePixel>
bool BlendIntoImage(void (*op)(const TBltDesc*, const TSourcePixel*, int, TBpp32*, int, int),
                    const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const TSource& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (static_cast<const void*>(&src) == static_cast<const void*>(&dst)) return false;
    return ForEachSourceRow(desc.mode, src, TClipSize{dst.width, dst.height}, TBlitRect{sx, sy, w, h, dx, dy},
                            [&](const TBlitRect& r, int32_t, int32_t y) {
                                op(&desc, src.rowBuffer, r.sx, ImageRow(dst, y), r.dx, r.width);
                            });
}

// A tile blit into a tiled image of another depth with one of the row
// operations that take (descriptor, source row, source x, destination row,
// destination x, n).
template <class TSource, class TTarget, class TDesc, class TSourcePixel, class TTargetPixel>
bool BlendIntoTiles(void (*op)(const TDesc*, const TSourcePixel*, int, TTargetPixel*, int, int), const TDesc& desc,
                    TTarget& dst, int32_t dx, int32_t dy, const TSource& src, int32_t sx, int32_t sy, int32_t w,
                    int32_t h)
{
    return ForEachSourceRow(desc.mode, src, TClipSize{dst.width, dst.height}, TBlitRect{sx, sy, w, h, dx, dy},
                            [&](const TBlitRect& r, int32_t, int32_t y) {
                                dst.GetRow(dst.rowBuffer, r.dx, y, r.width);
                                op(&desc, src.rowBuffer, r.sx, dst.rowBuffer, r.dx, r.width);
                                dst.PutRow(dst.rowBuffer, r.dx, y, r.width);
                            });
}

}  // namespace

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return dst.BlendTile(desc, dx, dy, src, sx, sy, w, h);
}

bool BlendTileTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile8& src)
{
    return dst.BlendTile(desc, dx, dy, src);
}

bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoTiles(&BlendRow8To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src)
{
    return BlendTile8IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoTiles(&BlendRow1To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src)
{
    return BlendTile1IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoTiles(&ConvertRow32To8, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src)
{
    return ConvertTile32IntoTile8(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                      int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage32(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src)
{
    return BlendTileImage32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow8To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage8(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile8& src)
{
    return BlendTileImage8(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendIntoImage(&BlendRow1To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTileImage1(const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const CImageTile1& src)
{
    return BlendTileImage1(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool CopyTileImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImageTile32& src)
{
    return BlendTileImage32(TBltDesc(), dst, dx, dy, src);
}

bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src, double sx, double sy, double sw, double sh)
{
    TScaledBlitPlan plan;
    if (!dst.pixels ||
        !PlanScaledBlit(desc, TClipSize{src.width, src.height}, dst.Size(), sx, sy, sw, sh, dx, dy, dw, dh, plan))
        return false;
    if (plan.count <= 0) return true;
    const bool needsSource = BlendModeNeedsSource(desc.mode);
    int64_t posY = plan.posY;
    for (int32_t y = plan.firstRow; y < plan.endRow; ++y, posY += plan.stepY) {
        const int64_t s64 = (posY + plan.bias) / 65536;
        if (s64 < 0 || s64 >= src.height || !dst.Inside(0, y)) continue;
        const int32_t s = static_cast<int32_t>(s64);
        if (needsSource && !src.HasTilesInRowSpan(plan.srcX, s, plan.srcWidth)) continue;
        // One pixel more than the span: the row may step onto the source's
        // last pixel.
        src.GetRow(src.rowBuffer, plan.srcX, s, plan.srcWidth + 1);
        BlendScaledRow(desc, plan, src.rowBuffer, ImageRow(dst, y));
    }
    return true;
}

bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src)
{
    return BlendTileImage32Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

}  // namespace vorn
