// Area-averaging scaled copies of a whole image into a rectangle of a
// smaller one: CImage32::ResampleFromRect and CImage8::ResampleFromTileRect.

#include "foundation/area_resample.h"
#include "foundation/clip.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// Beside the area resampler's nearest (0) and area (1) modes.
constexpr int kResampleSuper = 3;

// Sums of one destination pixel. 64-bit: a pixel can cover far more than the
// 66,000 source pixels that overflow 32-bit colour sums.
struct TSums {
    uint64_t weight = 0;  // W
    uint64_t alpha = 0;   // alpha (or value) sum
    uint64_t red = 0, green = 0, blue = 0;
};

// Source pixels of a resampled image: 32-bit colour or 8-bit value read as
// alpha without colour.
struct TColourSource {
    const CImage32& image;
    TBpp32 At(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
        return image.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    static bool HasPixelsIn(int64_t, int64_t, int64_t, int64_t) { return true; }
    static void Add(TSums& s, TBpp32 c, uint64_t alpha)
    {
        s.alpha += alpha;
        s.red += alpha * RedOf(c);
        s.green += alpha * GreenOf(c);
        s.blue += alpha * BlueOf(c);
    }
    static uint64_t AlphaOfPixel(TBpp32 c) { return AlphaOf(c); }
    static TBpp32 Result(const TSums& s)
    {
        if (s.alpha == 0) return 0;
        return MakeArgb(static_cast<uint32_t>(s.alpha * 255 / s.weight), static_cast<uint32_t>(s.red / s.alpha),
                        static_cast<uint32_t>(s.green / s.alpha), static_cast<uint32_t>(s.blue / s.alpha));
    }
};

struct TCoverageSource {
    const CImageTile8& image;
    TBpp32 At(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
        return image.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
    }
    bool HasPixelsIn(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const
    {
        return HasTilesUnder(image, x0, y0, x1, y1);
    }
    static void Add(TSums& s, TBpp32, uint64_t value) { s.alpha += value; }
    static uint64_t AlphaOfPixel(TBpp32 v) { return v; }
    static TBpp32 Result(const TSums& s) { return s.alpha ? static_cast<TBpp32>(s.alpha * 255 / s.weight) : 0; }
};

// Mode 1: every source pixel under the 16.16 interval of the destination
// pixel, weighted by how much of it lies inside. An interval over absent
// tiles only is 0 without reading it.
template <class TSource>
TBpp32 AreaAverage(const TSource& src, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
{
    TSums s;
    const int64_t ix0 = x0 >> 16, ix1 = x1 >> 16, iy0 = y0 >> 16, iy1 = y1 >> 16;
    if (!src.HasPixelsIn(ix0, iy0, ix1, iy1)) return 0;
    for (int64_t iy = iy0; iy <= iy1; ++iy) {
        uint64_t wy = 255;
        if (iy == iy0) wy -= (y0 >> 8) & 0xFF;
        if (iy == iy1) wy -= 255 - ((y1 >> 8) & 0xFF);
        for (int64_t ix = ix0; ix <= ix1; ++ix) {
            uint64_t wx = 255;
            if (ix == ix0) wx -= (x0 >> 8) & 0xFF;
            if (ix == ix1) wx -= 255 - ((x1 >> 8) & 0xFF);
            const TBpp32 c = src.At(ix, iy);
            const uint64_t a = TSource::AlphaOfPixel(c);
            if (wx == 255 && wy == 255) {
                s.weight += 255;
                TSource::Add(s, c, a);
            } else {
                const uint64_t o = wx * wy / 255;
                s.weight += o;
                TSource::Add(s, c, a * o / 255);
            }
        }
    }
    return TSource::Result(s);
}

// Mode 3: six samples, three across and two down.
template <class TSource>
TBpp32 Supersample(const TSource& src, int64_t baseX, int64_t baseY, int64_t subX, int64_t subY)
{
    TSums s;
    for (int k = 0; k < 2; ++k) {
        for (int n = 0; n < 3; ++n) {
            const TBpp32 c = src.At(((subX * n) >> 16) + baseX, ((subY * k) >> 16) + baseY);
            s.weight += 255;
            TSource::Add(s, c, TSource::AlphaOfPixel(c));
        }
    }
    return TSource::Result(s);
}

// The shared frame: the whole source stretched over the whole destination,
// computed for the destination rectangle (clipped), one progress report per
// row (its answer ignored: the copy cannot be cancelled).
template <class TSource, class TDest>
void Resample(TDest& dst, const TSource& src, int32_t srcWidth, int32_t srcHeight, int32_t x, int32_t y,
              int32_t w, int32_t h, int mode, const TProgressProc& progress)
{
    const double fx = static_cast<double>(srcWidth) / dst.width;
    const double fy = static_cast<double>(srcHeight) / dst.height;
    NRECT clip(x, y, w, h);
    if (!ClipRectToSize(TClipSize{dst.width, dst.height}, clip)) return;
    x = clip.x;
    y = clip.y;
    w = clip.width;
    h = clip.height;
    if (fx <= 0.5 || fy <= 0.5) mode = kResampleNearest;
    if (mode != kResampleNearest && mode != kResampleArea && mode != kResampleSuper) return;
    const int64_t stepX = ResampleStep(srcWidth, dst.width), stepY = ResampleStep(srcHeight, dst.height);
    const int64_t subX = static_cast<int64_t>(fx / 3 * 65536), subY = static_cast<int64_t>(fy / 2 * 65536);
    uint32_t stamp = GetTickMs();
    for (int32_t py = y; py < y + h; ++py) {
        for (int32_t px = x; px < x + w; ++px) {
            const int64_t x0 = stepX * px, y0 = stepY * py;
            TBpp32 v = 0;
            if (mode == kResampleNearest) {
                v = src.At(x0 >> 16, y0 >> 16);
            } else if (mode == kResampleArea) {
                v = AreaAverage(src, x0, x0 + stepX, y0, y0 + stepY);
            } else {
                v = Supersample(src, x0 >> 16, y0 >> 16, subX, subY);
            }
            dst.SetPixel(px, py, static_cast<decltype(dst.GetPixel(0, 0))>(v));
        }
        ReportProgressRows(progress, stamp, py - y, h);
    }
}

}  // namespace

void CImage32::ResampleFromRect(const CImage32& source, int32_t x, int32_t y, int32_t w, int32_t h, int mode,
                                const TProgressProc& progress)
{
    Resample(*this, TColourSource{source}, source.width, source.height, x, y, w, h, mode, progress);
}

void CImage32::ResampleFrom(const CImage32& source, int mode, const TProgressProc& progress)
{
    ResampleFromRect(source, 0, 0, width, height, mode, progress);
}

void CImage8::ResampleFromTileRect(const CImageTile8& source, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int mode, const TProgressProc& progress)
{
    Resample(*this, TCoverageSource{source}, source.width, source.height, x, y, w, h, mode, progress);
}

void CImage8::ResampleFromTile(const CImageTile8& source, int mode, const TProgressProc& progress)
{
    ResampleFromTileRect(source, 0, 0, width, height, mode, progress);
}

}  // namespace vorn
