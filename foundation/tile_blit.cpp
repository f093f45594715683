#include "foundation/tile_blit.h"

#include "foundation/coverage_rows.h"
#include "foundation/image_blit.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"
#include "foundation/scaled_blit.h"
#include "foundation/tile_rows.h"

namespace vorn {

namespace {

// A tile blit into a plain 32-bit image with one of the row operations that
// take (descriptor, source row, source x, destination row, destination x, n).
template <class TSource, class TSourcePixel>
bool BlendIntoImage(void (*op)(const TBltDesc*, const TSourcePixel*, int, TBpp32*, int, int),
                    const TBltDesc& desc, CImage32& dst, int32_t dx, int32_t dy, const TSource& src,
                    int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (static_cast<const void*>(&src) == static_cast<const void*>(&dst)) return false;
    return ForEachTileSourceRow(desc.mode, src, dst.Size(), TBlitRect{sx, sy, w, h, dx, dy},
                                [&](const TBlitRect& r, int32_t, int32_t y) {
                                    op(&desc, src.rowBuffer.get(), r.sx, RowOf(dst, y), r.dx, r.width);
                                    return true;
                                });
}

// A scaled blit from a tiled image into a plain 32-bit image with one of the
// stretched row operations (descriptor, source row from x 0, destination row,
// destination x, count, 16.16 position, step). Source rows are read whole
// into the image's row buffer, so positions address it from x 0.
template <class TTiled, class TSourcePixel>
bool BlendScaledRows(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                     const TTiled& src, double sx, double sy, double sw, double sh,
                     void (*op)(const TBltDesc*, const TSourcePixel*, TBpp32*, int, int, int32_t, int32_t))
{
    TScaledBlitPlan plan;
    if (!dst.pixels ||
        !PlanScaledBlit(desc, TClipSize{src.width, src.height}, dst.Size(), sx, sy, sw, sh, dx, dy, dw, dh, plan))
        return false;
    if (plan.count <= 0) return true;
    const bool needsSource = BlendModeNeedsSource(desc.mode);
    typename TTiled::CRowBufferHold hold(src);
    const auto* row = reinterpret_cast<const TSourcePixel*>(src.rowBuffer.get());
    int64_t posY = plan.posY;
    for (int32_t y = plan.firstRow; y < plan.endRow; ++y, posY += plan.stepY) {
        const int64_t s64 = (posY + plan.bias) / 65536;
        if (s64 < 0 || s64 >= src.height || !dst.Inside(0, y)) continue;
        const int32_t s = static_cast<int32_t>(s64);
        if (needsSource && !src.HasTilesInRowSpan(plan.srcX, s, plan.srcWidth)) continue;
        // One pixel more than the span: the row may step onto the source's
        // last pixel.
        src.GetRow(src.rowBuffer.get(), plan.srcX, s, plan.srcWidth + 1);
        TBpp32* out = RowOf(dst, y);
        op(&desc, row, out, plan.x0, static_cast<int>(plan.inside), static_cast<int32_t>(plan.posX),
           static_cast<int32_t>(plan.stepX));
        op(&desc, row, out, plan.x0 + static_cast<int32_t>(plan.inside), static_cast<int>(plan.count - plan.inside),
           plan.edge, 0);
    }
    return true;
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
    return BlendTileRows(&BlendRow8To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile8IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile8& src)
{
    return BlendTile8IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendTileRows(&BlendRow1To32, desc, dst, dx, dy, src, sx, sy, w, h);
}

bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                          const CImageTile1& src)
{
    return BlendTile1IntoTile32(desc, dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                            const CImageTile32& src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlendTileRows(&ConvertRow32To8, desc, dst, dx, dy, src, sx, sy, w, h);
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
    return BlendScaledRows(desc, dst, dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow32Scaled);
}

bool BlendTileImage32Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                            const CImageTile32& src)
{
    return BlendTileImage32Scaled(desc, dst, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

bool BlendTileImage8Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile8& src, double sx, double sy, double sw, double sh)
{
    return BlendScaledRows(desc, dst, dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow8To32Scaled);
}

bool BlendTileImage1Scaled(const TBltDesc& desc, CImage32& dst, double dx, double dy, double dw, double dh,
                           const CImageTile1& src, double sx, double sy, double sw, double sh)
{
    return BlendScaledRows(desc, dst, dx, dy, dw, dh, src, sx, sy, sw, sh, &BlendRow1To32Scaled);
}

}  // namespace vorn
