/*
 * Scales images by walking the destination and mapping each pixel back to a footprint in the
 * source, in 16.16 fixed point. Resample does the clipping, the choice of mode and the walk; small
 * reader and writer objects adapt it to the pixel formats, and overloads of Nearest and Average
 * pick the arithmetic. The rectangle functions at the end answer the reverse question, which
 * destination pixels a piece of the source affects. DestinationRectReading takes its step from
 * ResampleStep as the walk does, and the two must stay in agreement or partial redraws would miss
 * pixels.
 */
#include "foundation/area_resample.h"

#include <algorithm>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

// One source pixel's weights along an axis of the footprint [p0, p1) in 16.16.
struct TFootprint {
    int64_t first, last;   // source columns (or rows), inclusive
    int firstCut, lastCut;  // weight taken off the first and the last one

    // A footprint from 1.25 to 3.5 gives first 1 with a cut of 64 and last 3 with a cut of 127, so
    // columns 1, 2 and 3 weigh 191, 255 and 128. An end on a whole pixel still names the next
    // column, but with weight 0.
    TFootprint(int64_t p0, int64_t p1)
        : first(p0 >> 16), last(p1 >> 16), firstCut(static_cast<int>((p0 >> 8) & 255)),
          lastCut(255 - static_cast<int>((p1 >> 8) & 255))
    {
    }
    // Both cuts apply when the footprint lies inside one pixel, which leaves the difference of the
    // two fractions.
    int Weight(int64_t i) const
    {
        int w = 255;
        if (i == first) w -= firstCut;
        if (i == last) w -= lastCut;
        return w;
    }
};

// Source readers: the stored value, 0 outside or in an absent tile; a 1-bit
// source reads a set bit as full coverage.
template <class TTiled, int kSetValue = 0>
struct TReadTiled {
    const TTiled& image;
    typename TTiled::TStored operator()(int64_t x, int64_t y) const
    {
        // Only the far sides need a test, since Resample clips the rectangle to start at 0 or
        // later. A footprint that ends exactly on the source's edge does ask for column width or
        // row height.
        if (x >= image.width || y >= image.height) return 0;
        const auto v = image.GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
        return kSetValue && v ? kSetValue : v;
    }
    bool HasTiles(const TFootprint& fx, const TFootprint& fy) const
    {
        return HasTilesUnder(image, fx.first, fy.first, fx.last, fy.last);
    }
};

using TRead32 = TReadTiled<CImageTile32>;
using TRead8 = TReadTiled<CImageTile8>;
using TRead1 = TReadTiled<CImageTile1, 255>;

// A footprint over absent tiles only is transparent: it is not read pixel by
// pixel, so a huge layer holding little shrinks at the cost of its tiles.
TBpp32 AverageArea32(const TRead32& read, const TFootprint& fx, const TFootprint& fy)
{
    if (!read.HasTiles(fx, fy)) return 0;
    uint64_t W = 0, SA = 0, SR = 0, SG = 0, SB = 0;
    for (int64_t sy = fy.first; sy <= fy.last; ++sy) {
        int wy = fy.Weight(sy);
        for (int64_t sx = fx.first; sx <= fx.last; ++sx) {
            int F = fx.Weight(sx) * wy / 255;
            TBpp32 c = read(sx, sy);
            // Colours are weighted by alpha times coverage, so transparent pixels lower the alpha
            // without tinting the result. One opaque red and one transparent pixel, both fully
            // covered, give W = 510 and SA = 255: alpha 127, red still 255.
            uint64_t e = static_cast<uint64_t>(AlphaOf(c)) * F / 255;
            W += F;
            SA += e;
            SR += RedOf(c) * e;
            SG += GreenOf(c) * e;
            SB += BlueOf(c) * e;
        }
    }
    // Guards both divisors: e never exceeds F, so a non-zero SA means a non-zero W too, and the
    // alpha stays within 255.
    if (SA == 0) return 0;
    return MakeArgb(static_cast<uint32_t>(SA * 255 / W), static_cast<uint32_t>(SR / SA),
                    static_cast<uint32_t>(SG / SA), static_cast<uint32_t>(SB / SA));
}

// Absent or zero pixels still add to W, so they pull the average down. S never exceeds W, which
// keeps the result within 255, and a non-zero S rules out a division by zero.
template <class TRead>
uint8_t AverageArea8(const TRead& read, const TFootprint& fx, const TFootprint& fy)
{
    if (!read.HasTiles(fx, fy)) return 0;
    uint64_t W = 0, S = 0;
    for (int64_t sy = fy.first; sy <= fy.last; ++sy) {
        int wy = fy.Weight(sy);
        for (int64_t sx = fx.first; sx <= fx.last; ++sx) {
            int F = fx.Weight(sx) * wy / 255;
            W += F;
            S += static_cast<uint64_t>(read(sx, sy)) * F / 255;
        }
    }
    return S == 0 ? 0 : static_cast<uint8_t>(S * 255 / W);
}

// Overload resolution prefers this plain function to the template below for a 32-bit reader; the
// template would cut the pixel down to 8 bits. The Average pair works the same way.
TBpp32 Nearest(const TRead32& read, int64_t sx, int64_t sy) { return read(sx, sy); }

template <class TRead>
uint8_t Nearest(const TRead& read, int64_t sx, int64_t sy) { return static_cast<uint8_t>(read(sx, sy)); }

TBpp32 Average(const TRead32& read, const TFootprint& fx, const TFootprint& fy) { return AverageArea32(read, fx, fy); }

template <class TRead>
uint8_t Average(const TRead& read, const TFootprint& fx, const TFootprint& fy) { return AverageArea8(read, fx, fy); }

// The common walk: clips the rectangle, picks the mode and writes each pixel.
template <class TDst, class TRead, class TWrite>
void Resample(TDst& dst, int32_t srcWidth, int32_t srcHeight, const TRead& read, TWrite write, int32_t x,
              int32_t y, int32_t w, int32_t h, int mode, const TProgressProc& progress)
{
    if (dst.width <= 0 || dst.height <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
    const double fx = static_cast<double>(srcWidth) / dst.width;
    const double fy = static_cast<double>(srcHeight) / dst.height;
    // The part cut off before 0 also comes off the size, so the far edge stays where it was.
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (x + w > dst.width) w = dst.width - x;
    if (y + h > dst.height) h = dst.height - y;
    if (w <= 0 || h <= 0) return;
    if (fx <= 0.5 || fy <= 0.5) mode = kResampleNearest;
    const int64_t stepX = ResampleStep(srcWidth, dst.width), stepY = ResampleStep(srcHeight, dst.height);
    uint32_t stamp = GetTickMs();
    for (int32_t v = y; v < y + h; ++v) {
        // Edges are multiplied out from the absolute index, not added up from the rectangle's
        // corner, so redrawing a part gives the same pixels as drawing the whole.
        const int64_t y0 = stepY * v;
        const TFootprint footY(y0, y0 + stepY);
        for (int32_t u = x; u < x + w; ++u) {
            const int64_t x0 = stepX * u;
            // Nearest takes the source pixel that holds the footprint's left and top edge, not its
            // centre. At twice the size the step is 32768, so columns 0 and 1 read source column
            // 0, and 2 and 3 read column 1.
            if (mode == kResampleNearest)
                write(u, v, Nearest(read, x0 >> 16, y0 >> 16));
            else
                write(u, v, Average(read, TFootprint(x0, x0 + stepX), footY));
        }
        // The result is not used, so the progress callback cannot stop the walk.
        ReportProgressRows(progress, stamp, v - y, h);
    }
}

template <class TImage>
auto PlainWriter(TImage& dst)
{
    return [&dst](int32_t u, int32_t v, auto value) { dst.SetPixel(u, v, value); };
}

}  // namespace

void ResampleFromTileRect(CImageTile32& dst, const CImageTile32& src, int32_t x, int32_t y, int32_t w,
                          int32_t h, int mode, const TProgressProc& progress)
{
    Resample(dst, src.width, src.height, TRead32{src}, PlainWriter(dst), x, y, w, h, mode, progress);
}

void ResampleFromTileRect8(CImageTile8& dst, const CImageTile8& src, int32_t x, int32_t y, int32_t w,
                           int32_t h, int mode, const TProgressProc& progress)
{
    Resample(dst, src.width, src.height, TRead8{src}, PlainWriter(dst), x, y, w, h, mode, progress);
}

void ResampleFromTileRect1(CImageTile1& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w,
                           int32_t h, int /*mode*/, const TProgressProc& progress)
{
    // The reader delivers 255 for a set bit, which is turned back into 1 here.
    auto write = [&dst](int32_t u, int32_t v, uint8_t value) { dst.SetPixel(u, v, value ? 1 : 0); };
    Resample(dst, src.width, src.height, TRead1{src}, write, x, y, w, h, kResampleNearest, progress);
}

void ResampleFromTile32Rect(CImage32& dst, const CImageTile32& src, int32_t x, int32_t y, int32_t w, int32_t h,
                            int mode, const TProgressProc& progress)
{
    Resample(dst, src.width, src.height, TRead32{src}, PlainWriter(dst), x, y, w, h, mode, progress);
}

void ResampleFromTile8Rect(CImage8& dst, const CImageTile8& src, int32_t x, int32_t y, int32_t w, int32_t h,
                           int mode, const TProgressProc& progress)
{
    dst.ResampleFromTileRect(src, x, y, w, h, mode, progress);
}

void ResampleFromTile1Rect(CImage8& dst, const CImageTile1& src, int32_t x, int32_t y, int32_t w, int32_t h,
                           int mode, const TProgressProc& progress)
{
    // Averaging turns bits into grey levels: a 2 x 2 footprint with two bits set gives 510 * 255 /
    // 1020 = 127.
    Resample(dst, src.width, src.height, TRead1{src}, PlainWriter(dst), x, y, w, h, mode, progress);
}

namespace {

// The destination pixels [first, end) of one axis whose footprint meets the
// source pixels [from, to): the first one whose right edge falls at `from`
// or past it, up to the first whose left edge falls at `to` or past it.
void AxisReading(int64_t from, int64_t to, int32_t dstSize, int32_t srcSize, int32_t& first, int32_t& count)
{
    const int64_t step = ResampleStep(srcSize, dstSize);
    int64_t begin = 0, end = dstSize;
    // Enlarging by more than 65536 times truncates the step to 0. Every destination pixel then
    // starts at source 0, so the whole axis is returned.
    if (step > 0) {
        // Integer division truncates towards zero, which already rounds up for values of 0 or
        // below.
        const auto ceilDiv = [step](int64_t v) { return v > 0 ? (v + step - 1) / step : v / step; };
        // The 1 comes off because a pixel also reads the column its right edge falls in. Halving
        // 100 to 50 with source columns 10 and 11 changed gives begin 5 - 1 = 4 and end 6: pixel 4
        // spans 8 to 10 and so touches column 10.
        begin = std::max<int64_t>(ceilDiv(from * 65536) - 1, 0);
        end = std::min<int64_t>(ceilDiv(to * 65536), dstSize);
    }
    first = static_cast<int32_t>(begin);
    count = static_cast<int32_t>(std::max<int64_t>(end - begin, 0));
}

}  // namespace

NRECT DestinationRectReading(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dstWidth, int32_t dstHeight,
                             int32_t srcWidth, int32_t srcHeight)
{
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 || w <= 0 || h <= 0) return NRECT();
    NRECT r;
    // The far edge is summed in 64 bits because x + w may not fit in 32.
    AxisReading(x, int64_t{x} + w, dstWidth, srcWidth, r.x, r.width);
    AxisReading(y, int64_t{y} + h, dstHeight, srcHeight, r.y, r.height);
    return r.width > 0 && r.height > 0 ? r : NRECT();
}

NRECT SourceRectToDestination(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dstWidth, int32_t dstHeight,
                              int32_t srcWidth, int32_t srcHeight)
{
    if (srcWidth <= 0 || srcHeight <= 0) return NRECT();
    const double dw = dstWidth, dh = dstHeight, sw = srcWidth, sh = srcHeight;
    // The products are formed as doubles, so they cannot overflow 32 bits. Halving 100 to 50, x =
    // 5 and w = 3 become 2 and trunc(2.5) = 2. Nothing is clipped here; Resample does that for the
    // callers that go through it.
    return NRECT(static_cast<int32_t>(x * dw / sw), static_cast<int32_t>(y * dh / sh),
                 static_cast<int32_t>(w * dw / sw + 1), static_cast<int32_t>(h * dh / sh + 1));
}

}  // namespace vorn
