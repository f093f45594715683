#include "foundation/gauss_tap_sums.h"

#include "foundation/pixel_blend.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// Product p as its halves p & 255 (low 16 bits) and p >> 8 (high 16 bits).
inline int32_t SplitLane(uint32_t p)
{
    return static_cast<int32_t>((p & 255) | (p >> 8) << 16);
}

#if VORN_HAVE_SSE2
// One pixel per register, eight accumulators. The two taps k and -k share
// a weight, so their lanes are added first: each half stays below 2 · 255.
void TapSumsSse2(const int32_t* lanes, const int32_t* weightPairs, int32_t reach, int32_t* sums)
{
    const auto at = [](const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    __m128i acc[8];
    const __m128i w0 = _mm_set1_epi32(weightPairs[0]);
    for (int j = 0; j < 8; ++j) acc[j] = _mm_madd_epi16(at(lanes + kGaussLanes * j), w0);
    for (int32_t k = 1; k <= reach; ++k) {
        const __m128i w = _mm_set1_epi32(weightPairs[k]);
        const int32_t* up = lanes + kGaussLanes * k;
        const int32_t* down = lanes - kGaussLanes * k;
        for (int j = 0; j < 8; ++j) {
            const __m128i pair = _mm_add_epi16(at(up + kGaussLanes * j), at(down + kGaussLanes * j));
            acc[j] = _mm_add_epi32(acc[j], _mm_madd_epi16(pair, w));
        }
    }
    for (int j = 0; j < 8; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + kGaussLanes * j), acc[j]);
}

// The quotients in double precision, whose truncation is the integer
// quotient: for whole s < 2^53 and d, a quotient that is not whole lies at
// least 1/d from the next whole number, while the rounding is off by at most
// (s / d) 2^-53 < 1/d; a whole one is exact.
void MeansSse2(const int32_t* sums, const int32_t* weights, int32_t count, TBpp32* out)
{
    for (int32_t j = 0; j < count; ++j) {
        const int32_t* s = sums + kGaussLanes * j;
        if (s[3] == 0) {
            out[j] = 0;
            continue;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128d blueGreen = _mm_div_pd(_mm_cvtepi32_pd(v), _mm_set1_pd(s[3]));
        const __m128d redAlpha = _mm_div_pd(_mm_cvtepi32_pd(_mm_srli_si128(v, 8)), _mm_set_pd(weights[j], s[3]));
        const __m128i q = _mm_unpacklo_epi64(_mm_cvttpd_epi32(blueGreen), _mm_cvttpd_epi32(redAlpha));
        const __m128i words = _mm_packs_epi32(q, q);
        out[j] = static_cast<TBpp32>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
}
#endif

#if VORN_HAVE_AVX2
VORN_AVX2 inline __m256i LanesAt(const int32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Two pixels per register, four accumulators.
VORN_AVX2 void TapSumsAvx2(const int32_t* lanes, const int32_t* weightPairs, int32_t reach, int32_t* sums)
{
    constexpr int kStep = 2 * kGaussLanes;
    const __m256i w0 = _mm256_set1_epi32(weightPairs[0]);
    __m256i acc0 = _mm256_madd_epi16(LanesAt(lanes), w0);
    __m256i acc1 = _mm256_madd_epi16(LanesAt(lanes + kStep), w0);
    __m256i acc2 = _mm256_madd_epi16(LanesAt(lanes + 2 * kStep), w0);
    __m256i acc3 = _mm256_madd_epi16(LanesAt(lanes + 3 * kStep), w0);
    for (int32_t k = 1; k <= reach; ++k) {
        const __m256i w = _mm256_set1_epi32(weightPairs[k]);
        const int32_t* up = lanes + kGaussLanes * k;
        const int32_t* down = lanes - kGaussLanes * k;
        acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_add_epi16(LanesAt(up), LanesAt(down)), w));
        acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_add_epi16(LanesAt(up + kStep), LanesAt(down + kStep)), w));
        acc2 = _mm256_add_epi32(acc2,
                                _mm256_madd_epi16(_mm256_add_epi16(LanesAt(up + 2 * kStep), LanesAt(down + 2 * kStep)), w));
        acc3 = _mm256_add_epi32(acc3,
                                _mm256_madd_epi16(_mm256_add_epi16(LanesAt(up + 3 * kStep), LanesAt(down + 3 * kStep)), w));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), acc0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + kStep), acc1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 2 * kStep), acc2);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + 3 * kStep), acc3);
}
#endif

}  // namespace

bool UseGaussLaneSums()
{
    return UseSimdBlends();
}

void GaussLanes32(const TBpp32* line, int32_t n, int32_t* lanes)
{
    for (int32_t i = 0; i < n; ++i, lanes += kGaussLanes) {
        const TBpp32 p = line[i];
        const uint32_t a = AlphaOf(p);
        lanes[0] = SplitLane(a * BlueOf(p));
        lanes[1] = SplitLane(a * GreenOf(p));
        lanes[2] = SplitLane(a * RedOf(p));
        lanes[3] = SplitLane(a);
    }
}

void GaussTapSums8(const int32_t* lanes, const int32_t* weightPairs, int32_t reach, int32_t* sums)
{
#if VORN_HAVE_AVX2
    if (UseAvx2Blends()) {
        TapSumsAvx2(lanes, weightPairs, reach, sums);
        return;
    }
#endif
#if VORN_HAVE_SSE2
    TapSumsSse2(lanes, weightPairs, reach, sums);
#else
    // Never called: UseGaussLaneSums is false without SSE2.
    (void)lanes, (void)weightPairs, (void)reach, (void)sums;
#endif
}

void GaussMeans(const int32_t* sums, const int32_t* weights, int32_t count, TBpp32* out)
{
#if VORN_HAVE_SSE2
    MeansSse2(sums, weights, count, out);
#else
    // Never called: UseGaussLaneSums is false without SSE2.
    (void)sums, (void)weights, (void)count, (void)out;
#endif
}

}  // namespace vorn
