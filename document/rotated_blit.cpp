#include "document/rotated_blit.h"

#include <algorithm>
#include <cmath>

#include "foundation/normalize_clip_rect.h"
#include "platform/parallel_jobs.h"
#include "platform/tick_clock.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

namespace {

constexpr int64_t kFixedOne = 65536;
// Positions are kept in 64 bits so that a turned corner far outside a large
// image cannot wrap around into it; the clamp keeps the conversion defined.
constexpr double kFixedLimit = static_cast<double>(int64_t{1} << 50);

int64_t ToFixed(double v)
{
    v *= kFixedOne;
    if (!(v > -kFixedLimit)) return -static_cast<int64_t>(kFixedLimit);
    if (!(v < kFixedLimit)) return static_cast<int64_t>(kFixedLimit);
    return static_cast<int64_t>(v);  // truncates towards zero
}

// The unturned x offset of destination column 0 from the centre. Every row
// is stepped from column 0, whatever part of it is drawn, so that a
// rectangle gets exactly the positions the whole destination gets (a start
// rounded afresh at the rectangle's own column can fall on the other side
// of a pixel edge).
double ColumnZeroU(int32_t width, const TRotation& r) { return -static_cast<double>(width / 2) * r.f1; }

// Walks the clipped destination rectangle, calling visit(x, y, sx, sy) with
// the 16.16 source position of every destination pixel.
template <class Visit>
bool ForEachRotated(int32_t width, int32_t height, const TRotation& r, const NRECT& rect,
                    const TProgressProc* progress, Visit visit)
{
    int x0 = rect.x, y0 = rect.y, w = rect.width, h = rect.height;
    if (!NormalizeClipRect(width, height, x0, y0, w, h)) return false;
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    const int64_t stepX = ToFixed(r.f1 * c), stepY = ToFixed(r.f1 * s);
    const double u = ColumnZeroU(width, r);
    uint32_t stamp = GetTickMs();
    for (int row = 0; row < h; ++row) {
        const int32_t y = y0 + row;
        const double v = static_cast<double>(y - height / 2) * r.f2;
        int64_t sx = ToFixed(u * c - v * s + r.cx + 0.5) + x0 * stepX;
        int64_t sy = ToFixed(u * s + v * c + r.cy + 0.5) + x0 * stepY;
        for (int32_t x = x0; x < x0 + w; ++x) {
            visit(x, y, sx, sy);
            sx += stepX;
            sy += stepY;
        }
        if (progress) ReportProgressRows(*progress, stamp, row, h);
    }
    return true;
}

// The same walk over blocks of kBlockRows x kBlockColumns destination pixels,
// so that a turned source is read from a few cache lines at a time, handed
// over as runs: visitRun(y, x, n, sx, sy, stepX, stepY) for the n pixels from
// (x, y) on, the first at 16.16 source position (sx, sy). Every pixel gets
// exactly the position ForEachRotated gives it: each row's start is computed
// once and stepped from, as there. With `parallel` the bands of kBlockRows
// rows are shared out among the worker threads; visitRun must then touch
// only the row it is given.
template <class VisitRun>
bool ForEachRotatedRun(int32_t width, int32_t height, const TRotation& r, const NRECT& rect, bool parallel,
                       VisitRun visitRun)
{
    constexpr int kBlockRows = 32, kBlockColumns = 128;
    int x0 = rect.x, y0 = rect.y, w = rect.width, h = rect.height;
    if (!NormalizeClipRect(width, height, x0, y0, w, h)) return false;
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    const int64_t stepX = ToFixed(r.f1 * c), stepY = ToFixed(r.f1 * s);
    const double u = ColumnZeroU(width, r);
    auto walkBand = [&](int32_t index) {
        const int band = index * kBlockRows, rows = std::min(kBlockRows, h - band);
        int64_t startX[kBlockRows], startY[kBlockRows];
        for (int k = 0; k < rows; ++k) {
            const double v = static_cast<double>(y0 + band + k - height / 2) * r.f2;
            startX[k] = ToFixed(u * c - v * s + r.cx + 0.5) + x0 * stepX;
            startY[k] = ToFixed(u * s + v * c + r.cy + 0.5) + x0 * stepY;
        }
        for (int col = 0; col < w; col += kBlockColumns) {
            const int cols = std::min(kBlockColumns, w - col);
            for (int k = 0; k < rows; ++k)
                visitRun(y0 + band + k, x0 + col, cols, startX[k] + col * stepX, startY[k] + col * stepY, stepX,
                         stepY);
        }
    };
    const int32_t bands = (h + kBlockRows - 1) / kBlockRows;
    if (parallel) {
        ParallelFor(bands, walkBand);
    } else {
        for (int32_t i = 0; i < bands; ++i) walkBand(i);
    }
    return true;
}

// Floor of a / b for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows the steps [first, end) of a run to those whose 16.16 position
// p + k·step lies in [0, limit).
void KeepInside(int64_t p, int64_t step, int64_t limit, int64_t& first, int64_t& end)
{
    if (step == 0) {
        if (p < 0 || p >= limit) end = first;
        return;
    }
    // p + k·step >= 0 and p + k·step <= limit − 1, solved for k.
    int64_t lo, hi;
    if (step > 0) {
        lo = FloorDiv(-p + step - 1, step);
        hi = FloorDiv(limit - 1 - p, step);
    } else {
        lo = FloorDiv(p - limit + 1 - step - 1, -step);
        hi = FloorDiv(p, -step);
    }
    first = std::max(first, lo);
    end = std::min(end, hi + 1);
}

// Whether a 16.16 position can reach a pixel of a source `side` pixels long
// (a bilinear block starting one pixel before it included). Positions that
// pass fit the 32-bit samplers.
bool Reaches(int64_t p, int32_t side)
{
    const int64_t end = std::min<int64_t>(side, 32767) * kFixedOne;
    return p >= -kFixedOne && p < end;
}

// The tiled members: the depth's sample at a 16.16 position, and its rule for
// writing a non-zero sample.
TBpp32 SampleAt(const CImageTile32& src, bool bilinear, int32_t sx, int32_t sy)
{
    TBpp32 c;
    if (bilinear)
        SampleBilinear32(src, sx, sy, c);
    else
        c = src.GetPixel(sx >> 16, sy >> 16);
    return c;
}
uint8_t SampleAt(const CImageTile8& src, bool bilinear, int32_t sx, int32_t sy)
{
    uint8_t v;
    if (bilinear)
        SampleBilinear8(src, sx, sy, v);
    else
        v = src.GetPixel(sx >> 16, sy >> 16);
    return v;
}
uint8_t SampleAt(const CImageTile1& src, bool, int32_t sx, int32_t sy)
{
    uint8_t bit;
    SampleNearest1(src, sx, sy, bit);
    return bit;
}
void WriteSample(CImageTile32& dst, int32_t x, int32_t y, TBpp32 c) { dst.SetPixelOp(x, y, c, 255); }
void WriteSample(CImageTile8& dst, int32_t x, int32_t y, uint8_t v) { dst.BlendPixel(x, y, v, 255); }
void WriteSample(CImageTile1& dst, int32_t x, int32_t y, uint8_t) { dst.SetPixel1(x, y, 1, 255); }

template <class TTiled>
bool DrawRotatedTiled(TTiled& dst, const TTiled& src, const TRotation& r, const NRECT& rect,
                      const TProgressProc& progress)
{
    return ForEachRotated(dst.width, dst.height, r, rect, &progress,
                          [&](int32_t x, int32_t y, int64_t sx, int64_t sy) {
                              if (!Reaches(sx, src.width) || !Reaches(sy, src.height)) return;
                              const auto v = SampleAt(src, r.bilinear, static_cast<int32_t>(sx),
                                                      static_cast<int32_t>(sy));
                              if (v) WriteSample(dst, x, y, v);
                          });
}

}  // namespace

bool DrawRotated32(CImageTile32& dst, const CImageTile32& src, const TRotation& r, NRECT rect,
                   const TProgressProc& progress)
{
    return DrawRotatedTiled(dst, src, r, rect, progress);
}

bool DrawRotated8(CImageTile8& dst, const CImageTile8& src, const TRotation& r, NRECT rect,
                  const TProgressProc& progress)
{
    return DrawRotatedTiled(dst, src, r, rect, progress);
}

bool DrawRotated1(CImageTile1& dst, const CImageTile1& src, const TRotation& r, NRECT rect,
                  const TProgressProc& progress)
{
    return DrawRotatedTiled(dst, src, r, rect, progress);
}

namespace {

#if !defined(__SSE2__)
// The 2 × 2 block of a plain image at (X, Y) mixed by the 8-bit fractions,
// opaque.
TBpp32 BilinearOpaque(const CImage32& src, int32_t x, int32_t y, uint32_t fx, uint32_t fy)
{
    const uint32_t w00 = (255 - fx) * (255 - fy) >> 8;
    const uint32_t w10 = (255 - fy) * fx >> 8;
    const uint32_t w01 = fy * (255 - fx) >> 8;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    const TBpp32* row0 = src.pixels + static_cast<size_t>(y) * src.width + x;
    const TBpp32* row1 = row0 + src.width;
    const TBpp32 c[4] = {row0[0], row0[1], row1[0], row1[1]};
    const uint32_t w[4] = {w00, w10, w01, w11};
    uint32_t red = 0, green = 0, blue = 0;
    for (int i = 0; i < 4; ++i) {
        red += w[i] * RedOf(c[i]);
        green += w[i] * GreenOf(c[i]);
        blue += w[i] * BlueOf(c[i]);
    }
    return MakeArgb(255, red / 255, green / 255, blue / 255);
}
#endif

// A run of n bilinear samples stepping from 16.16 position (sx, sy), every
// block wholly on the source: out[k] is the k-th position's 2 × 2 block
// mixed by its 8-bit fractions, opaque (the weights w00 = (255 − fx)(255 −
// fy) >> 8, w10 = (255 − fy)·fx >> 8, w01 = fy·(255 − fx) >> 8 and w11 the
// rest of 255; each channel Σ w·c / 255). With SSE2 a pixel's two rows are
// mixed in 16-bit lanes, all channels at once. No sum passes 16 bits: the weights of a block add up to 255, so
// every partial sum stays at or below 255 · 255, and (x · 0x8081) >> 23 is
// x / 255 for every 16-bit x, so the lanes give the scalar rule's bytes.
void BilinearRun(const CImage32& src, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
                 int64_t stepY)
{
#if defined(__SSE2__)
    const TBpp32* pixels = src.pixels;  // held apart from the image, which the stores might alias
    const size_t stride = static_cast<size_t>(src.width);
    const __m128i zero = _mm_setzero_si128(), by255 = _mm_set1_epi16(static_cast<short>(0x8081));
    for (int64_t k = 0; k < n; ++k, sx += stepX, sy += stepY) {
        const uint32_t fx = (sx >> 8) & 255, fy = (sy >> 8) & 255;
        const uint32_t w00 = (255 - fx) * (255 - fy) >> 8;
        const uint32_t w10 = (255 - fy) * fx >> 8;
        const uint32_t w01 = fy * (255 - fx) >> 8;
        const uint32_t w11 = 255 - w00 - w10 - w01;
        const TBpp32* row0 = pixels + static_cast<size_t>(sy >> 16) * stride + static_cast<size_t>(sx >> 16);
        // Lanes 0-3 the left pixel's channels, 4-7 the right one's.
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + stride)), zero);
        const __m128i wTop = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w00)),
                                                _mm_set1_epi16(static_cast<short>(w10)));
        const __m128i wBottom = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(w01)),
                                                   _mm_set1_epi16(static_cast<short>(w11)));
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(top, wTop), _mm_mullo_epi16(bottom, wBottom));
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        const __m128i mixed = _mm_srli_epi16(_mm_mulhi_epu16(sum, by255), 7);
        out[k] = static_cast<TBpp32>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed))) | 0xFF000000u;
    }
#else
    for (int64_t k = 0; k < n; ++k, sx += stepX, sy += stepY)
        out[k] = BilinearOpaque(src, static_cast<int32_t>(sx >> 16), static_cast<int32_t>(sy >> 16), (sx >> 8) & 255,
                                (sy >> 8) & 255);
#endif
}

}  // namespace

bool DrawRotated(CImage32& dst, const CImage32& src, const TRotation& r, NRECT rect)
{
    // Unturned and nearest (a mirror or a plain copy): each row reads one
    // source row, one pixel per step, with the same positions as the walk.
    if (r.angle == 0 && !r.bilinear && (r.f1 == 1 || r.f1 == -1)) {
        int x0 = rect.x, y0 = rect.y, w = rect.width, h = rect.height;
        if (!NormalizeClipRect(dst.width, dst.height, x0, y0, w, h)) return false;
        const int64_t stepX = ToFixed(r.f1);
        const double u = ColumnZeroU(dst.width, r);
        for (int32_t y = y0; y < y0 + h; ++y) {
            const double v = static_cast<double>(y - dst.height / 2) * r.f2;
            const int64_t sy = ToFixed(v + r.cy + 0.5);
            if (sy < 0 || (sy >> 16) >= src.height) continue;
            const TBpp32* from = src.pixels + static_cast<size_t>(sy >> 16) * src.width;
            TBpp32* out = dst.pixels + static_cast<size_t>(y) * dst.width;
            int64_t sx = ToFixed(u + r.cx + 0.5) + x0 * stepX;
            for (int32_t x = x0; x < x0 + w; ++x, sx += stepX)
                if (sx >= 0 && (sx >> 16) < src.width) out[x] = from[sx >> 16];
        }
        return true;
    }
    // Each run is cut to the steps whose sample lies on the source (a
    // nearest pixel, or a bilinear block wholly on it), so the copy itself
    // tests nothing.
    const int64_t limitX = int64_t{r.bilinear ? src.width - 1 : src.width} * kFixedOne;
    const int64_t limitY = int64_t{r.bilinear ? src.height - 1 : src.height} * kFixedOne;
    // The rows are independent: they go to the worker threads unless the
    // images share their pixels.
    return ForEachRotatedRun(dst.width, dst.height, r, rect, dst.pixels != src.pixels,
                             [&](int32_t y, int32_t x, int n, int64_t sx, int64_t sy, int64_t stepX,
                                 int64_t stepY) {
                                 int64_t first = 0, end = n;
                                 KeepInside(sx, stepX, limitX, first, end);
                                 KeepInside(sy, stepY, limitY, first, end);
                                 TBpp32* out = dst.pixels + static_cast<size_t>(y) * dst.width + x;
                                 sx += first * stepX;
                                 sy += first * stepY;
                                 if (!r.bilinear) {
                                     // Held apart from the image, which the stores might alias.
                                     const TBpp32* pixels = src.pixels;
                                     const size_t stride = static_cast<size_t>(src.width);
                                     for (int64_t k = first; k < end; ++k, sx += stepX, sy += stepY)
                                         out[k] = pixels[static_cast<size_t>(sy >> 16) * stride +
                                                         static_cast<size_t>(sx >> 16)];
                                     return;
                                 }
                                 if (end > first) BilinearRun(src, out + first, end - first, sx, sy, stepX, stepY);
                             });
}

}  // namespace vorn
