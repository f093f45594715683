#include "brush/dab_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/blend_tables.h"
#include "foundation/clip.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// Corner positions are in 1/32 pixel.
constexpr int kCornerUnit = 32;
// Discs of this radius or less are supersampled in every pixel.
constexpr double kSmallRadius = 3.0;
// The fall-off is measured in 1/256 pixel.
constexpr int kFallOffUnit = 256;

// Largest m >= 0 with m² < l, for l > 0.
int64_t RootBelow(int64_t l)
{
    int64_t m = static_cast<int64_t>(std::sqrt(static_cast<double>(l)));
    while (m > 0 && m * m >= l) --m;
    while ((m + 1) * (m + 1) < l) ++m;
    return m;
}

// The same, -1 when l <= 0.
int64_t RootBelowOrNone(int64_t l)
{
    return l <= 0 ? -1 : RootBelow(l);
}

int64_t FloorDiv32(int64_t a)
{
    return a >= 0 ? a / kCornerUnit : -((-a + kCornerUnit - 1) / kCornerUnit);
}
int64_t CeilDiv32(int64_t a)
{
    return -FloorDiv32(-a);
}

int32_t ClampTo(int64_t v, int32_t lo, int32_t hi)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

}  // namespace

bool CDabGeometry::Setup(double cx, double cy, double radius, int quality, int32_t width, int32_t height)
{
    if (!(radius > 0 && radius <= kMaxDabRadius) || !std::isfinite(cx) || !std::isfinite(cy)) return false;
    const TDabBox b = DabBox(cx, cy, radius);
    if (b.left >= width || b.top >= height || b.left + b.side <= 0 || b.top + b.side <= 0) return false;
    box.Set(static_cast<int32_t>(b.left), static_cast<int32_t>(b.top), static_cast<int32_t>(b.side),
            static_cast<int32_t>(b.side));
    if (!ClipRectToSize(TClipSize{width, height}, box)) return false;

    small = radius <= kSmallRadius;
    icx = static_cast<int32_t>(cx);
    icy = static_cast<int32_t>(cy);
    fallOffEnd = static_cast<int32_t>((radius + 1) * kFallOffUnit);
    fallOffReciprocal_ = (uint64_t(1) << kReciprocalShift) / static_cast<uint64_t>(fallOffEnd) + 1;
    distances_ = GetBltTable().distTable.data();
    r32_ = static_cast<int32_t>(kCornerUnit * radius);
    c32x_ = static_cast<int32_t>(kCornerUnit * cx);
    c32y_ = static_cast<int32_t>(kCornerUnit * cy);
    q_ = std::clamp(quality, 1, kMaxQuality);
    rq_ = static_cast<int32_t>(q_ * radius);
    cqx_ = static_cast<int32_t>(q_ * cx);
    cqy_ = static_cast<int32_t>(q_ * cy);
    coverageReciprocal_ = (uint64_t(1) << 32) / static_cast<uint64_t>(q_ * q_) + 1;
    std::fill(std::begin(sampleHalf_), std::end(sampleHalf_), int16_t{-1});
    std::fill(std::begin(sampleHalfNeg_), std::end(sampleHalfNeg_), int16_t{1});
    return true;
}

void CDabGeometry::BeginRow(int32_t py)
{
    const int32_t boxLast = box.x + box.width - 1;
    SampleRowHalves(q_ * py - cqy_);
    fullFirst = 0;
    fullLast = -1;
    if (small) {
        anyFirst = box.x;
        anyLast = boxLast;
        return;
    }
    // A corner column dx is inside with the row's nearer corner height when
    // dx² < r² - near², with the farther one when dx² < r² - far².
    const int64_t dy = static_cast<int64_t>(kCornerUnit) * py - c32y_, dyBelow = dy + kCornerUnit;
    const int64_t r2 = static_cast<int64_t>(r32_) * r32_;
    const int64_t near = std::min(dy * dy, dyBelow * dyBelow), far = std::max(dy * dy, dyBelow * dyBelow);
    const int64_t some = RootBelowOrNone(r2 - near);
    if (some < 0) {
        anyFirst = 0;
        anyLast = -1;
        return;
    }
    // Some corner inside: dx or dx + 32 within the root.
    anyFirst = ClampTo(CeilDiv32(c32x_ - some - kCornerUnit), box.x, boxLast + 1);
    anyLast = ClampTo(FloorDiv32(c32x_ + some), box.x - 1, boxLast);
    // All four inside: dx and dx + 32 within the root of the farther height.
    const int64_t all = RootBelowOrNone(r2 - far);
    if (all < 0) return;
    fullFirst = ClampTo(CeilDiv32(c32x_ - all), box.x, boxLast + 1);
    fullLast = ClampTo(FloorDiv32(c32x_ + all - kCornerUnit), box.x - 1, boxLast);
}

void CDabGeometry::SampleRowHalves(int32_t y0)
{
#if VORN_HAVE_SSE2
    // Four sample rows at a time in float, where every value is a whole
    // number below 2^24 and so exact: rq <= 16 x 250 and |y| <= 16 x 253.
    // The rounded root r of l is floor(sqrt(l)) or one more, so stepping
    // down twice while r² >= l leaves the largest m with m² < l.
    const __m128 rq2 = _mm_set1_ps(static_cast<float>(rq_) * static_cast<float>(rq_));
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), none = _mm_set1_ps(-1.0f);
    const __m128 rows = _mm_set1_ps(static_cast<float>(q_));
    for (int j = 0; j < q_; j += 4) {
        const __m128 index = _mm_add_ps(_mm_set1_ps(static_cast<float>(j)), _mm_setr_ps(0, 1, 2, 3));
        const __m128 y = _mm_add_ps(_mm_set1_ps(static_cast<float>(y0)), index);
        const __m128 l = _mm_sub_ps(rq2, _mm_mul_ps(y, y));
        __m128 r = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_sqrt_ps(_mm_max_ps(l, zero))));
        for (int step = 0; step < 2; ++step) r = _mm_sub_ps(r, _mm_and_ps(_mm_cmpge_ps(_mm_mul_ps(r, r), l), one));
        const __m128 inside = _mm_and_ps(_mm_cmpgt_ps(l, zero), _mm_cmplt_ps(index, rows));
        const __m128i half = _mm_cvttps_epi32(_mm_or_ps(_mm_and_ps(inside, r), _mm_andnot_ps(inside, none)));
        const __m128i neg = _mm_sub_epi32(_mm_setzero_si128(), half);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sampleHalf_ + j), _mm_packs_epi32(half, half));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sampleHalfNeg_ + j), _mm_packs_epi32(neg, neg));
    }
#else
    const int64_t rq2 = static_cast<int64_t>(rq_) * rq_;
    for (int j = 0; j < q_; ++j) {
        const int64_t y = y0 + j;
        const int16_t half = static_cast<int16_t>(RootBelowOrNone(rq2 - y * y));
        sampleHalf_[j] = half;
        sampleHalfNeg_[j] = static_cast<int16_t>(-half);
    }
#endif
}

int CDabGeometry::RimCoverage(int32_t px) const
{
    // Samples X = A .. A + q - 1 of grid row j are inside when |X| <= half:
    // max(0, min(B, half) - max(A, -half) + 1) of them.
    const int a = q_ * px - cqx_, b = a + q_ - 1;
#if VORN_HAVE_SSE2
    // Sixteen sample rows in two registers of 16-bit lanes; the rows from q
    // on are empty (half -1) and add 0. The counts (0 .. 16) are summed as
    // bytes.
    const __m128i av = _mm_set1_epi16(static_cast<short>(a)), bv = _mm_set1_epi16(static_cast<short>(b));
    const __m128i one = _mm_set1_epi16(1);
    auto count = [&](int j) {
        const __m128i half = _mm_load_si128(reinterpret_cast<const __m128i*>(sampleHalf_ + j));
        const __m128i neg = _mm_load_si128(reinterpret_cast<const __m128i*>(sampleHalfNeg_ + j));
        const __m128i len = _mm_sub_epi16(_mm_add_epi16(_mm_min_epi16(bv, half), one), _mm_max_epi16(av, neg));
        return _mm_max_epi16(len, _mm_setzero_si128());
    };
    const __m128i upper = q_ > 8 ? count(8) : _mm_setzero_si128();
    const __m128i sums = _mm_sad_epu8(_mm_packus_epi16(count(0), upper), _mm_setzero_si128());
    const uint64_t n = static_cast<uint64_t>(_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8))));
#else
    uint64_t n = 0;
    for (int j = 0; j < q_; ++j) {
        const int lo = std::max<int>(a, sampleHalfNeg_[j]), hi = std::min<int>(b, sampleHalf_[j]);
        if (hi >= lo) n += static_cast<uint64_t>(hi - lo + 1);
    }
#endif
    // n x 255 < 2^16, so the rounded-up reciprocal's excess stays below
    // 2^16 / 2^32 < 1 / q²: the product truncates to the quotient.
    return static_cast<int>((n * 255 * coverageReciprocal_) >> 32);
}

void ReadDabSelectionRow(const TDabSelection& sel, int32_t x0, int32_t py, int32_t count, uint8_t* out)
{
    std::memset(out, 0, static_cast<size_t>(count));
    const CImageTile8& mask = *sel.mask;
    const int64_t sy = static_cast<int64_t>(py) + sel.offsetY;
    if (sy < 0 || sy >= mask.height) return;
    const int64_t sx0 = static_cast<int64_t>(x0) + sel.offsetX;
    const int64_t first = std::max<int64_t>(sx0, 0), last = std::min<int64_t>(sx0 + count, mask.width);
    if (last <= first) return;
    const int32_t n = static_cast<int32_t>(last - first);
    mask.GetRow(mask.rowBuffer.get(), static_cast<int32_t>(first), static_cast<int32_t>(sy), n);
    std::memcpy(out + (first - sx0), mask.rowBuffer.get() + first, static_cast<size_t>(n));
}

}  // namespace vorn
