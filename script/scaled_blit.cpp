#include "script/scaled_blit.h"

#include <algorithm>
#include <cmath>

#include "foundation/clip.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"
#include "foundation/units.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// The largest step of the 16.16 positions: a step of more source pixels
// than the widest image leaves it after the first pixel, where the
// clipping has already cut the row.
constexpr double kMaxFixedStep = 32767.0 * kFixedOne;

// A ratio of source to destination pixels as a 16.16 step.
int32_t FixedStep(double ratio)
{
    return static_cast<int32_t>(std::min(ratio * kFixedOne, kMaxFixedStep));
}

// How many of `count` destination pixels, from the 16.16 source position
// `pos` on in steps of `step`, read a source pixel inside a row `width`
// wide. The clip rounds the destination's extent up, so the last pixel can
// land on the pixel past the source's end.
int32_t ColumnsInsideSource(int64_t pos, int32_t step, int32_t count, int32_t width)
{
    const int64_t limit = int64_t{width} << 16;
    if (pos >= limit) return 0;
    if (step <= 0) return count;
    return static_cast<int32_t>(std::min<int64_t>(count, (limit - 1 - pos) / step + 1));
}

template <class TTile, class TDesc, class TRow>
bool BlendTileScaled(TTile& dst, const TDesc& desc, double dx, double dy, double dw, double dh, const TTile& src,
                     double sx, double sy, double sw, double sh, bool bias, TRow blendRow,
                     const TProgressProc& progress)
{
    TScaledBlitRect r;
    r.sx = sx, r.sy = sy, r.sw = sw, r.sh = sh;
    r.dx = dx, r.dy = dy, r.dw = dw, r.dh = dh;
    if (!ClipScaledBlitRects({src.width, src.height}, {dst.width, dst.height}, r)) return true;
    const int32_t stepX = FixedStep(r.ratioX);
    const int32_t stepY = FixedStep(r.ratioY);
    const int32_t offset = bias ? 512 : 0;
    int64_t posY = static_cast<int64_t>(r.sy * kFixedOne);
    const int32_t posX = static_cast<int32_t>(r.sx * kFixedOne) + offset;
    const int32_t x0 = static_cast<int32_t>(r.dx);
    const int32_t x1 = std::min(dst.width, static_cast<int32_t>(r.dx + r.dw));
    const int32_t y0 = static_cast<int32_t>(r.dy);
    const int32_t y1 = std::min(dst.height, static_cast<int32_t>(r.dy + r.dh));
    const int32_t count = x1 - x0;
    if (count <= 0) return true;
    // The source span the row reads, kept inside the image.
    const int32_t srcX0 = std::clamp(posX >> 16, 0, src.width - 1);
    const int64_t lastPos = static_cast<int64_t>(posX) + static_cast<int64_t>(stepX) * (count - 1);
    const int32_t srcX1 = static_cast<int32_t>(std::clamp<int64_t>((lastPos >> 16) + 1, srcX0 + 1, src.width));
    // Pixels past the source's end repeat its last column, as rows past its
    // end repeat its last row.
    const int32_t inside = ColumnsInsideSource(posX, stepX, count, src.width);
    const int32_t edge = (src.width - 1) << 16;
    const bool needsSource = BlendModeNeedsSource(desc.mode);
    typename TTile::CRowBufferHold holdSrc(src), holdDst(dst);
    uint32_t stamp = GetTickMs();
    for (int32_t y = y0; y < y1; ++y, posY += stepY) {
        if (!ReportProgressRows(progress, stamp, y - y0, y1 - y0)) return true;
        const int32_t row = static_cast<int32_t>(std::min<int64_t>((posY + offset) >> 16, src.height - 1));
        if (needsSource && !src.HasTilesInRowSpan(srcX0, row, srcX1 - srcX0)) continue;
        src.GetRow(src.rowBuffer.get(), srcX0, row, srcX1 - srcX0);
        dst.GetRow(dst.rowBuffer.get(), x0, y, count);
        blendRow(&desc, src.rowBuffer.get(), dst.rowBuffer.get(), x0, inside, posX, stepX);
        blendRow(&desc, src.rowBuffer.get(), dst.rowBuffer.get(), x0 + inside, count - inside, edge, 0);
        if (!dst.StoreRow(dst.rowBuffer.get(), x0, y, count)) return false;
    }
    return true;
}

}  // namespace

bool BlendTileScaled32(CImageTile32& dst, const TBltDesc& desc, double dx, double dy, double dw, double dh,
                       const CImageTile32& src, double sx, double sy, double sw, double sh,
                       const TProgressProc& progress)
{
    return BlendTileScaled(dst, desc, dx, dy, dw, dh, src, sx, sy, sw, sh, desc.scaleBias, BlendRow32Scaled, progress);
}

bool BlendTileScaled8(CImageTile8& dst, const TBltDesc8& desc, double dx, double dy, double dw, double dh,
                      const CImageTile8& src, double sx, double sy, double sw, double sh, const TProgressProc& progress)
{
    return BlendTileScaled(dst, desc, dx, dy, dw, dh, src, sx, sy, sw, sh, false, BlendRow8Scaled, progress);
}

}  // namespace vorn
