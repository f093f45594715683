#include "document/rotated_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/normalize_clip_rect.h"
#include "foundation/pixel_blend.h"
#include "foundation/simd_lanes.h"
#include "foundation/units.h"
#include "platform/parallel_jobs.h"
#include "platform/tick_clock.h"


namespace vorn {

namespace {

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

// The 2 × 2 block of a plain image at 16.16 position (sx, sy) mixed by its
// 8-bit fractions fx, fy, opaque: the weights w00 = (255 − fx)(255 − fy) >> 8,
// w10 = (255 − fy)·fx >> 8, w01 = fy·(255 − fx) >> 8 and w11 the rest of 255;
// each channel Σ w·c / 255.
TBpp32 BilinearOpaque(const TBpp32* pixels, size_t stride, int64_t sx, int64_t sy)
{
    const uint32_t fx = (sx >> 8) & 255, fy = (sy >> 8) & 255;
    const uint32_t w00 = (255 - fx) * (255 - fy) >> 8;
    const uint32_t w10 = (255 - fy) * fx >> 8;
    const uint32_t w01 = fy * (255 - fx) >> 8;
    const uint32_t w11 = 255 - w00 - w10 - w01;
    const TBpp32* row0 = pixels + static_cast<size_t>(sy >> 16) * stride + static_cast<size_t>(sx >> 16);
    const TBpp32* row1 = row0 + stride;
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

#if VORN_HAVE_SSE2
// Samples of a run four or eight at a time. Inside a run cut to the source every
// position is below 2^31 (the source is less than 32768 pixels a side), so
// the positions step in 32-bit lanes and give the 64-bit walk's values; a
// pixel's offset, x + y·stride, comes from one multiply-add of 16-bit lanes.
//
// A turned row crosses a source row every pixel or two, which the
// processor's own prefetch does not follow: a 30° turn of a 1920 x 1080
// view waited on memory for half its time. The loops ask for the source
// pixels kPrefetchSteps samples ahead on the row (past the end of a run,
// those of the row's next run), which brought a turned copy to the speed
// it has with its source in cache.

// The point kPrefetchSteps samples ahead of a run, stepped with it.
struct TRunAhead {
    static constexpr int64_t kPrefetchSteps = 96;
    int64_t x, y, stepX, stepY, lastOffset;
    size_t stride;

    TRunAhead(const CImage32& src, int64_t sx, int64_t sy, int64_t stepX_, int64_t stepY_)
        : x(sx + kPrefetchSteps * stepX_),
          y(sy + kPrefetchSteps * stepY_),
          stepX(stepX_),
          stepY(stepY_),
          lastOffset(int64_t{src.width} * src.height - 1),
          stride(static_cast<size_t>(src.width))
    {
    }
    // The offset of the source pixel `steps` further on, `rowsBelow` rows
    // down, or the nearest offset on the source to it. (The prefetches stay
    // in the loops: the compiler counts a function holding only prefetches
    // as free of effects and drops its calls.)
    int64_t Offset(int rowsBelow, int steps = 0) const
    {
        const int64_t offset = (((y + steps * stepY) >> 16) + rowsBelow) * static_cast<int64_t>(stride) +
                               ((x + steps * stepX) >> 16);
        return offset < 0 ? 0 : offset > lastOffset ? lastOffset : offset;
    }
    void Step(int steps)
    {
        x += steps * stepX;
        y += steps * stepY;
    }
};

// Whether a run over `src` stepping (stepX, stepY) fits the 32-bit lanes.
bool RunFitsLanes(const CImage32& src, int64_t stepX, int64_t stepY)
{
    constexpr int64_t kStepLimit = int64_t{1} << 28;
    return src.width < 32768 && src.height < 32768 && std::abs(stepX) < kStepLimit && std::abs(stepY) < kStepLimit;
}

struct TQuadWalk {
    __m128i x, y, stepX4, stepY4, offsetFactors;
    TRunAhead ahead;

    TQuadWalk(const CImage32& src, int64_t sx, int64_t sy, int64_t stepX, int64_t stepY)
        : ahead(src, sx, sy, stepX, stepY)
    {
        auto lanes = [](int64_t p, int64_t step) {
            const auto p32 = static_cast<uint32_t>(p), s32 = static_cast<uint32_t>(step);
            return _mm_setr_epi32(static_cast<int>(p32), static_cast<int>(p32 + s32), static_cast<int>(p32 + 2 * s32),
                                  static_cast<int>(p32 + 3 * s32));
        };
        x = lanes(sx, stepX);
        y = lanes(sy, stepY);
        stepX4 = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(4 * stepX)));
        stepY4 = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(4 * stepY)));
        offsetFactors = _mm_set1_epi32(1 | src.width << 16);
    }
    // The four pixels' offsets in the source.
    void Offsets(int32_t (&out)[4]) const
    {
        const __m128i yx = _mm_or_si128(_mm_srli_epi32(x, 16), _mm_and_si128(y, _mm_set1_epi32(~0xFFFF)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_madd_epi16(yx, offsetFactors));
    }
    void Step()
    {
        x = _mm_add_epi32(x, stepX4);
        y = _mm_add_epi32(y, stepY4);
        ahead.Step(4);
    }
};

// One bilinear sample as four 32-bit channel sums: the block's two columns,
// each a (top, bottom) pair of 16-bit lanes per channel, times the
// columns' weight pairs.
template <int kLane>
__m128i BilinearSums(const TBpp32* top, size_t stride, __m128i leftWeights, __m128i rightWeights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i rows = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + stride)));
    const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(rows, zero), _mm_shuffle_epi32(leftWeights, kLane * 0x55));
    const __m128i right =
        _mm_madd_epi16(_mm_unpackhi_epi8(rows, zero), _mm_shuffle_epi32(rightWeights, kLane * 0x55));
    return _mm_add_epi32(left, right);
}

// The bilinear samples of a run four at a time, the same bytes as
// BilinearOpaque: the weights are formed in 32-bit lanes (16-bit products
// of 8-bit factors), a sum is at most 255 · 255, so it passes to 16-bit
// lanes biased by 32768 and back, and Div255 is exact there. Returns how
// many samples it stored (a multiple of four).
int64_t BilinearQuads(const CImage32& src, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
                      int64_t stepY)
{
    if (!RunFitsLanes(src, stepX, stepY)) return 0;
    const TBpp32* pixels = src.pixels;  // held apart from the image, which the stores might alias
    const size_t stride = static_cast<size_t>(src.width);
    const __m128i byte = _mm_set1_epi32(255), bias = _mm_set1_epi32(32768), unbias = Splat16(-32768);
    TQuadWalk walk(src, sx, sy, stepX, stepY);
    int64_t k = 0;
    for (; k + 4 <= n; k += 4, walk.Step()) {
        __builtin_prefetch(pixels + walk.ahead.Offset(0));
        __builtin_prefetch(pixels + walk.ahead.Offset(1));
        const __m128i fx = _mm_and_si128(_mm_srli_epi32(walk.x, 8), byte);
        const __m128i fy = _mm_and_si128(_mm_srli_epi32(walk.y, 8), byte);
        const __m128i gx = _mm_sub_epi32(byte, fx), gy = _mm_sub_epi32(byte, fy);
        const __m128i w00 = _mm_srli_epi32(_mm_mullo_epi16(gx, gy), 8);
        const __m128i w10 = _mm_srli_epi32(_mm_mullo_epi16(gy, fx), 8);
        const __m128i w01 = _mm_srli_epi32(_mm_mullo_epi16(fy, gx), 8);
        const __m128i w11 = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(byte, w00), w10), w01);
        const __m128i leftWeights = _mm_or_si128(w00, _mm_slli_epi32(w01, 16));
        const __m128i rightWeights = _mm_or_si128(w10, _mm_slli_epi32(w11, 16));
        int32_t at[4];
        walk.Offsets(at);
        const __m128i s0 = BilinearSums<0>(pixels + at[0], stride, leftWeights, rightWeights);
        const __m128i s1 = BilinearSums<1>(pixels + at[1], stride, leftWeights, rightWeights);
        const __m128i s2 = BilinearSums<2>(pixels + at[2], stride, leftWeights, rightWeights);
        const __m128i s3 = BilinearSums<3>(pixels + at[3], stride, leftWeights, rightWeights);
        const __m128i low = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(s0, bias), _mm_sub_epi32(s1, bias)), unbias);
        const __m128i high = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(s2, bias), _mm_sub_epi32(s3, bias)), unbias);
        Store4(out + k, _mm_or_si128(_mm_packus_epi16(Div255(low), Div255(high)), AlphaBits()));
    }
    return k;
}

// The nearest samples of a run four at a time; returns how many it stored.
int64_t NearestQuads(const CImage32& src, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
                     int64_t stepY)
{
    if (!RunFitsLanes(src, stepX, stepY)) return 0;
    const TBpp32* pixels = src.pixels;
    TQuadWalk walk(src, sx, sy, stepX, stepY);
    int64_t k = 0;
    for (; k + 4 <= n; k += 4, walk.Step()) {
        __builtin_prefetch(pixels + walk.ahead.Offset(0));
        int32_t at[4];
        walk.Offsets(at);
        Store4(out + k, _mm_setr_epi32(static_cast<int>(pixels[at[0]]), static_cast<int>(pixels[at[1]]),
                                       static_cast<int>(pixels[at[2]]), static_cast<int>(pixels[at[3]])));
    }
    return k;
}

#if VORN_HAVE_AVX2
// The eight-sample forms of the quads above, at processor level 4.

// TQuadWalk's eight-lane form.
struct TOctetWalk {
    __m256i x, y, stepX8, stepY8, offsetFactors;
    TRunAhead ahead;

    VORN_AVX2 TOctetWalk(const CImage32& src, int64_t sx, int64_t sy, int64_t stepX, int64_t stepY)
        : ahead(src, sx, sy, stepX, stepY)
    {
        x = Lanes(sx, stepX);
        y = Lanes(sy, stepY);
        stepX8 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(8 * stepX)));
        stepY8 = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(8 * stepY)));
        offsetFactors = _mm256_set1_epi32(1 | src.width << 16);
    }
    // Eight positions stepping from p.
    VORN_AVX2 static __m256i Lanes(int64_t p, int64_t step)
    {
        const __m256i first = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(p)));
        const __m256i steps = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(step)));
        return _mm256_add_epi32(first, _mm256_mullo_epi32(steps, _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    }
    // The eight pixels' offsets in the source.
    VORN_AVX2 void Offsets(int32_t (&out)[8]) const
    {
        const __m256i yx =
            _mm256_or_si256(_mm256_srli_epi32(x, 16), _mm256_and_si256(y, _mm256_set1_epi32(~0xFFFF)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_madd_epi16(yx, offsetFactors));
    }
    VORN_AVX2 void Step()
    {
        x = _mm256_add_epi32(x, stepX8);
        y = _mm256_add_epi32(y, stepY8);
        ahead.Step(8);
    }
};

// BilinearSums of two samples, one in each 128-bit half: `rows` holds in
// each half a block's (top, bottom) byte pairs, left column then right.
template <int kLane>
VORN_AVX2 __m256i BilinearSums2(__m256i rows, __m256i leftWeights, __m256i rightWeights)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i left =
        _mm256_madd_epi16(_mm256_unpacklo_epi8(rows, zero), _mm256_shuffle_epi32(leftWeights, kLane * 0x55));
    const __m256i right =
        _mm256_madd_epi16(_mm256_unpackhi_epi8(rows, zero), _mm256_shuffle_epi32(rightWeights, kLane * 0x55));
    return _mm256_add_epi32(left, right);
}

// The (top, bottom) byte pairs of the 2 x 2 blocks at p and q, one in each
// 128-bit half.
VORN_AVX2 __m256i BlockRows2(const TBpp32* p, const TBpp32* q, size_t stride)
{
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)));
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + stride)));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

// BilinearQuads eight at a time. Sample k's block goes to the low half of a
// register and sample k + 4's to the high half, where the 128-bit packs put
// them back in order. (Loading the blocks' rows one by one measured faster
// than gathering them.)
VORN_AVX2 int64_t BilinearOctets(const CImage32& src, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
                                 int64_t stepY)
{
    if (!RunFitsLanes(src, stepX, stepY)) return 0;
    const TBpp32* pixels = src.pixels;
    const size_t stride = static_cast<size_t>(src.width);
    const __m256i byte = _mm256_set1_epi32(255), bias = _mm256_set1_epi32(32768), unbias = Splat16x16(-32768);
    TOctetWalk walk(src, sx, sy, stepX, stepY);
    int64_t k = 0;
    for (; k + 8 <= n; k += 8, walk.Step()) {
        // Eight steps cross up to four source rows: the rows ahead of both halves.
        __builtin_prefetch(pixels + walk.ahead.Offset(0));
        __builtin_prefetch(pixels + walk.ahead.Offset(1));
        __builtin_prefetch(pixels + walk.ahead.Offset(0, 4));
        __builtin_prefetch(pixels + walk.ahead.Offset(1, 4));
        const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(walk.x, 8), byte);
        const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(walk.y, 8), byte);
        const __m256i gx = _mm256_sub_epi32(byte, fx), gy = _mm256_sub_epi32(byte, fy);
        const __m256i w00 = _mm256_srli_epi32(_mm256_mullo_epi16(gx, gy), 8);
        const __m256i w10 = _mm256_srli_epi32(_mm256_mullo_epi16(gy, fx), 8);
        const __m256i w01 = _mm256_srli_epi32(_mm256_mullo_epi16(fy, gx), 8);
        const __m256i w11 = _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(byte, w00), w10), w01);
        const __m256i leftWeights = _mm256_or_si256(w00, _mm256_slli_epi32(w01, 16));
        const __m256i rightWeights = _mm256_or_si256(w10, _mm256_slli_epi32(w11, 16));
        int32_t at[8];
        walk.Offsets(at);
        const __m256i s0 =
            BilinearSums2<0>(BlockRows2(pixels + at[0], pixels + at[4], stride), leftWeights, rightWeights);
        const __m256i s1 =
            BilinearSums2<1>(BlockRows2(pixels + at[1], pixels + at[5], stride), leftWeights, rightWeights);
        const __m256i s2 =
            BilinearSums2<2>(BlockRows2(pixels + at[2], pixels + at[6], stride), leftWeights, rightWeights);
        const __m256i s3 =
            BilinearSums2<3>(BlockRows2(pixels + at[3], pixels + at[7], stride), leftWeights, rightWeights);
        const __m256i low =
            _mm256_xor_si256(_mm256_packs_epi32(_mm256_sub_epi32(s0, bias), _mm256_sub_epi32(s1, bias)), unbias);
        const __m256i high =
            _mm256_xor_si256(_mm256_packs_epi32(_mm256_sub_epi32(s2, bias), _mm256_sub_epi32(s3, bias)), unbias);
        Store8(out + k, _mm256_or_si256(_mm256_packus_epi16(Div255x16(low), Div255x16(high)), AlphaBits8()));
    }
    return k;
}

// NearestQuads eight at a time.
VORN_AVX2 int64_t NearestOctets(const CImage32& src, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
                                int64_t stepY)
{
    if (!RunFitsLanes(src, stepX, stepY)) return 0;
    const TBpp32* pixels = src.pixels;
    TOctetWalk walk(src, sx, sy, stepX, stepY);
    int64_t k = 0;
    for (; k + 8 <= n; k += 8, walk.Step()) {
        __builtin_prefetch(pixels + walk.ahead.Offset(0));
        __builtin_prefetch(pixels + walk.ahead.Offset(0, 4));
        int32_t at[8];
        walk.Offsets(at);
        Store8(out + k, _mm256_setr_epi32(static_cast<int>(pixels[at[0]]), static_cast<int>(pixels[at[1]]),
                                          static_cast<int>(pixels[at[2]]), static_cast<int>(pixels[at[3]]),
                                          static_cast<int>(pixels[at[4]]), static_cast<int>(pixels[at[5]]),
                                          static_cast<int>(pixels[at[6]]), static_cast<int>(pixels[at[7]])));
    }
    return k;
}
#endif
#endif

// A run of n samples stepping from 16.16 position (sx, sy), every sample on
// the source (a nearest pixel, or a bilinear block wholly on it): eight or
// four at a time where the SIMD forms are in use, the rest one by one.
void SampleRun(const CImage32& src, bool bilinear, TBpp32* out, int64_t n, int64_t sx, int64_t sy, int64_t stepX,
               int64_t stepY)
{
    int64_t k = 0;
#if VORN_HAVE_AVX2
    if (UseAvx2Blends())
        k = bilinear ? BilinearOctets(src, out, n, sx, sy, stepX, stepY)
                     : NearestOctets(src, out, n, sx, sy, stepX, stepY);
#endif
#if VORN_HAVE_SSE2
    sx += k * stepX;
    sy += k * stepY;
    if (UseSimdBlends()) {  // the last four or more
        const int64_t quads = bilinear ? BilinearQuads(src, out + k, n - k, sx, sy, stepX, stepY)
                                       : NearestQuads(src, out + k, n - k, sx, sy, stepX, stepY);
        k += quads;
        sx += quads * stepX;
        sy += quads * stepY;
    }
#endif
    const TBpp32* pixels = src.pixels;
    const size_t stride = static_cast<size_t>(src.width);
    for (; k < n; ++k, sx += stepX, sy += stepY)
        out[k] = bilinear ? BilinearOpaque(pixels, stride, sx, sy)
                          : pixels[static_cast<size_t>(sy >> 16) * stride + static_cast<size_t>(sx >> 16)];
}

}  // namespace

bool DrawRotated(CImage32& dst, const CImage32& src, const TRotation& r, NRECT rect)
{
    // Unturned at whole steps (a mirror or a plain copy): each row reads one
    // source row, one pixel per step, with the same positions as the walk.
    // Smoothing has nothing to smooth there: its blocks, taken at the
    // pixel centres, would only blur the view by half a pixel.
    if (r.angle == 0 && (r.f1 == 1 || r.f1 == -1)) {
        int x0 = rect.x, y0 = rect.y, w = rect.width, h = rect.height;
        if (!NormalizeClipRect(dst.width, dst.height, x0, y0, w, h)) return false;
        const int64_t stepX = ToFixed(r.f1);
        const double u = ColumnZeroU(dst.width, r);
        for (int32_t y = y0; y < y0 + h; ++y) {
            const double v = static_cast<double>(y - dst.height / 2) * r.f2;
            const int64_t sy = ToFixed(v + r.cy + 0.5);
            if (sy < 0 || (sy >> 16) >= src.height) continue;
            const TBpp32* from = src.pixels + static_cast<size_t>(sy >> 16) * src.width;
            TBpp32* out = dst.pixels + static_cast<size_t>(y) * dst.width + x0;
            const int64_t sx = ToFixed(u + r.cx + 0.5) + x0 * stepX;
            int64_t first = 0, end = w;
            KeepInside(sx, stepX, int64_t{src.width} * kFixedOne, first, end);
            if (end <= first) continue;
            // Whole steps keep the fraction: the pixels are a run of the
            // source row, forwards or backwards.
            const TBpp32* run = from + ((sx + first * stepX) >> 16);
            const int64_t n = end - first;
            if (dst.pixels == src.pixels) {  // in place: pixel by pixel, in the walk's order
                for (int64_t k = 0; k < n; ++k) out[first + k] = run[stepX > 0 ? k : -k];
            } else if (stepX > 0) {
                std::copy(run, run + n, out + first);
            } else {
                std::reverse_copy(run - (n - 1), run + 1, out + first);
            }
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
                                 if (end > first)
                                     SampleRun(src, r.bilinear, out + first, end - first, sx + first * stepX,
                                               sy + first * stepY, stepX, stepY);
                             });
}

}  // namespace vorn
