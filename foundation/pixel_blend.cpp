/*
 * Blends a source pixel into a destination pixel and averages 2 x 2 blocks. A blend with two forms
 * asks UseSimdBlends on each call and falls through to the scalar form, while the exact and the
 * scalar-named blends have one form only. The blends by alpha first fold the source's alpha into
 * the opacity and leave the pixel alone when that weight is 0. The weighted averages divide
 * through a table of reciprocals built on first use, with a shortcut for opaque blocks.
 */
#include "foundation/pixel_blend.h"

#include <algorithm>

#include "foundation/blend_tables.h"
#include "foundation/engine_env.h"
#include "foundation/pixel_rules.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// Truncates, so a faint source can vanish: 128 and 128 give 64, but 1 and 254 give 0.
inline int AlphaWeight(uint8_t o, TBpp32 s) { return o * AlphaOf(s) / 255; }


TBpp32 AddScalar(TBpp32 d, TBpp32 s, int w)
{
    return MapColour(d, s, [w](int dc, int sc) { return std::min(255, dc + w * sc / 255); });
}

TBpp32 MultiplyFadedScalar(TBpp32 d, TBpp32 s, int w)
{
    // Fades the source towards white, then multiplies: with w = 128 a source of 0 becomes 127, and
    // a destination of 200 becomes 200 * 127 / 255 = 99.
    return MapColour(d, s, [w](int dc, int sc) { return dc * (255 - w * (255 - sc) / 255) / 255; });
}

#if VORN_HAVE_SSE2
const CBltTable& T() { return GetBltTable(); }

TBpp32 MixSimd(TBpp32 d, TBpp32 s, int w)
{
    // The source's weight is entry w and the destination's is entry 256 + w of the same table. The
    // saturating add holds a lane at 65535 where a plain one would wrap.
    __m128i v = _mm_adds_epu16(_mm_mullo_epi16(Widen(s), LaneEntry(T().mixWeights[w])),
                               _mm_mullo_epi16(Widen(d), LaneEntry(T().mixWeights[256 + w])));
    return WithAlphaOf(Narrow(_mm_srli_epi16(v, 8)), d);
}

TBpp32 AddSimd(TBpp32 d, TBpp32 s, int w)
{
    __m128i add = _mm_srli_epi16(_mm_mullo_epi16(Widen(s), LaneEntry(T().plainWeights[w])), 8);
    return WithAlphaOf(Narrow(_mm_adds_epu16(Widen(d), add)), d);
}

TBpp32 SubSimd(TBpp32 d, TBpp32 s, int w)
{
    __m128i sub = _mm_srli_epi16(_mm_mullo_epi16(Widen(s), LaneEntry(T().plainWeights[w])), 8);
    // The saturating subtraction stops each lane at 0; a plain one would wrap round to a large
    // value.
    return WithAlphaOf(Narrow(_mm_subs_epu16(Widen(d), sub)), d);
}

TBpp32 MultiplySimd(TBpp32 d, TBpp32 s, int o)
{
    __m128i sv = Widen(s);
    // The high half of each product, added twice below, is (255 - s) * weight / 32768: a share of
    // the distance from the source to white, chosen by 255 - o.
    __m128i t = _mm_mulhi_epu16(_mm_sub_epi16(Splat16(255), sv), LaneEntry(T().q15Weights[255 - o]));
    __m128i faded = _mm_add_epi16(sv, _mm_add_epi16(t, t));
    return WithAlphaOf(Narrow(_mm_srli_epi16(_mm_mullo_epi16(faded, Widen(d)), 8)), d);
}

TBpp32 MultiplyByWeightSimd(TBpp32 d, TBpp32 s, int w)
{
    __m128i faded = _mm_adds_epu16(_mm_mullo_epi16(Widen(s), LaneEntry(T().mixWeights[w])),
                                   _mm_mullo_epi16(Splat16(255), LaneEntry(T().mixWeights[256 + w])));
    faded = _mm_srli_epi16(faded, 8);
    return WithAlphaOf(Narrow(_mm_srli_epi16(_mm_mullo_epi16(faded, Widen(d)), 8)), d);
}

TBpp32 AverageOpaqueSimd(const TBpp32* p, int n)
{
    // Four channel values add up to at most 1020, which a 16-bit lane holds. Alpha is simply set
    // to 255, so this is right only for a block whose four pixels are opaque.
    __m128i sum = _mm_add_epi16(_mm_add_epi16(Widen(p[0]), Widen(p[1])),
                                _mm_add_epi16(Widen(p[n]), Widen(p[n + 1])));
    return Narrow(_mm_srli_epi16(sum, 2)) | 0xFF000000u;
}
#endif

}  // namespace

bool UseSimdBlends()
{
#if VORN_HAVE_SSE2
    return GetEngineEnv().cpuLevel >= kCpuLevelSse2;
#else
    return false;
#endif
}

bool UseAvx2Blends()
{
#if VORN_HAVE_AVX2
    return GetEngineEnv().cpuLevel >= kCpuLevelAvx2;
#else
    return false;
#endif
}

void BlendMix32(TBpp32& d, TBpp32 s, uint8_t o)
{
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = MixSimd(d, s, o);
        return;
    }
#endif
    d = PackedMix(d, s, o);
}

void BlendAdd32(TBpp32& d, TBpp32 s, uint8_t o)
{
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = AddSimd(d, s, o);
        return;
    }
#endif
    d = AddScalar(d, s, o);
}

void BlendSub32(TBpp32& d, TBpp32 s, uint8_t o)
{
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = SubSimd(d, s, o);
        return;
    }
#endif
    d = MapColour(d, s, [o](int dc, int sc) { return std::max(0, dc - o * sc / 255); });
}

void BlendMultiply32(TBpp32& d, TBpp32 s, uint8_t o)
{
    // White must change nothing, yet the SIMD form would darken the pixel by its shift: 255 * 200
    // >> 8 is 199.
    if (IsWhiteColour(s)) return;
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = MultiplySimd(d, s, o);
        return;
    }
#endif
    // At full opacity the fade would return the source channel itself, so this branch gives the
    // same result with one division less.
    if (o == 255)
        d = MapColour(d, s, [](int dc, int sc) { return dc * sc / 255; });
    else
        d = MultiplyFadedScalar(d, s, o);
}

void BlendMixByAlpha32(TBpp32& d, TBpp32 s, uint8_t o)
{
    int w = AlphaWeight(o, s);
    if (w == 0) return;
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        // The scalar weight only decides the early return; here the weight comes from the table,
        // in the row of 256 entries for o and the column for the source's alpha.
        d = MixSimd(d, s, GetBltTable().mulTable[o * 256 + AlphaOf(s)]);
        return;
    }
#endif
    d = PackedMix(d, s, w);
}

void BlendAddByAlpha32(TBpp32& d, TBpp32 s, uint8_t o)
{
    int w = AlphaWeight(o, s);
    if (w == 0) return;
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = AddSimd(d, s, w);
        return;
    }
#endif
    d = AddScalar(d, s, w);
}

void BlendMultiplyByAlpha32(TBpp32& d, TBpp32 s, uint8_t o)
{
    if (IsWhiteColour(s)) return;
    int w = AlphaWeight(o, s);
    if (w == 0) return;
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        d = MultiplyByWeightSimd(d, s, w);
        return;
    }
#endif
    d = MultiplyFadedScalar(d, s, w);
}

void BlendMixExact32(TBpp32& d, TBpp32 s, uint8_t o)
{
    if (o == 0) return;
    if (o == 255) {
        d = WithAlphaOf(s, d);
        return;
    }
    // The weights add up to 255, so equal channels stay as they are and the result cannot leave
    // 0..255.
    d = MapColour(d, s, [o](int dc, int sc) { return ((255 - o) * dc + o * sc) / 255; });
}

void BlendMixByAlphaScalar32(TBpp32& d, TBpp32 s, uint8_t o)
{
    int as = AlphaOf(s);
    if (o == 0 || as == 0) return;
    if (as == 255 && o == 255) {
        d = WithAlphaOf(s, d);
        return;
    }
    // Adding 1 to o lets a shift replace the division without losing the top end: alpha 200 at o =
    // 255 gives 200 * 256 >> 8 = 200.
    d = PackedMix(d, s, (as * (o + 1)) >> 8);
}

namespace {

// The weighted means divide colour sums by an alpha sum of 1 .. 1020 as a
// multiply: with m = floor(2^32 / sum) + 1, (acc · m) >> 32 equals
// acc / sum for every acc below 2^18 (acc is at most 255 · 1020), since the
// excess, under acc / 2^32 < 1 / 1020, never reaches the next whole number.
constexpr int kMaxAlphaSum = 4 * 255;

struct TAlphaSumReciprocals {
    uint64_t m[kMaxAlphaSum + 1] = {};
    TAlphaSumReciprocals()
    {
        // Entry 0 stays 0 and is not read, since the average returns first when the alpha sum is
        // 0. The entry for 1 is 2^32 + 1, hence the 64-bit type.
        for (int sum = 1; sum <= kMaxAlphaSum; ++sum) m[sum] = (uint64_t{1} << 32) / sum + 1;
    }
};

const TAlphaSumReciprocals& AlphaSumReciprocals()
{
    static const TAlphaSumReciprocals table;
    return table;
}

}  // namespace

TBpp32 Average2x2AlphaMixed32(const TBpp32* p, int n)
{
    const TBpp32 px[4] = {p[0], p[1], p[n], p[n + 1]};
    int sum = 0;
    for (TBpp32 c : px) sum += AlphaOf(c);
    // A fully clear block has no weights to divide by; it becomes 0 and its colour bytes are
    // dropped.
    if (sum == 0) return 0;
#if VORN_HAVE_SSE2
    // A sum of 1020 means four alphas of 255, where the weighted mean equals a quarter of the
    // plain channel sum.
    if (sum == 1020 && UseSimdBlends()) return AverageOpaqueSimd(p, n);
#endif
    const uint64_t reciprocal = AlphaSumReciprocals().m[sum];
    TBpp32 out = static_cast<TBpp32>(sum >> 2) << 24;
    for (int sh = 0; sh < 24; sh += 8) {
        uint64_t acc = 0;
        // Clear pixels do not darken the colour: an opaque 200 beside three clear pixels gives 200
        // * 255 / 255 = 200, with alpha 255 >> 2 = 63.
        for (TBpp32 c : px) acc += ((c >> sh) & 0xFF) * AlphaOf(c);
        out |= static_cast<TBpp32>((acc * reciprocal) >> 32) << sh;
    }
    return out;
}

void Average2x2AlphaRow32(const TBpp32* p, int n, int count, TBpp32* out)
{
    int j = 0;
#if VORN_HAVE_SSE2
    if (UseSimdBlends()) {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const __m128i zero = _mm_setzero_si128();
        for (; j + 2 <= count; j += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * j));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n + 2 * j));
            // An alpha byte of the AND is 255 only when both rows are opaque there, so a full mask
            // means all eight pixels of the two blocks are.
            const __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(a, b), alpha), alpha);
            if (_mm_movemask_epi8(opaque) != 0xFFFF) {
                out[j] = Average2x2Alpha32(p + 2 * j, n);
                out[j + 1] = Average2x2Alpha32(p + 2 * j + 2, n);
                continue;
            }
            // Columns 0 and 1 summed down both rows, then across: the two
            // blocks' channel sums side by side, whose quarter (255 for
            // alpha) is the mean of an opaque block.
            const __m128i left = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i right = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(left, right), _mm_unpackhi_epi64(left, right));
            const __m128i means = _mm_srli_epi16(sums, 2);
            // Stores only the low 8 bytes, the two finished pixels, so nothing past out[j + 1] is
            // written.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(means, means));
        }
    }
#endif
    // Takes the last block of an odd count, or the whole row when the SIMD loop did not run.
    for (; j < count; ++j) out[j] = Average2x2Alpha32(p + 2 * j, n);
}

TBpp32 Average2x2_32(const TBpp32* p, int n)
{
    TBpp32 out = 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        TBpp32 acc = ((p[0] >> sh) & 0xFF) + ((p[1] >> sh) & 0xFF) + ((p[n] >> sh) & 0xFF) +
                     ((p[n + 1] >> sh) & 0xFF);
        // The shift truncates: 255, 255, 255 and 254 add up to 1019 and give 254.
        out |= (acc >> 2) << sh;
    }
    return out;
}

void BlendAdd8(uint8_t& d, uint8_t s, uint8_t o)
{
    d = static_cast<uint8_t>(std::min(255, d + o * s / 255));
}

void BlendSub8(uint8_t& d, uint8_t s, uint8_t o)
{
    // The share of s is truncated before it is subtracted: d = 10, s = 50 and o = 128 give 10 -
    // 25, held at 0.
    d = static_cast<uint8_t>(std::max(0, d - o * s / 255));
}

}  // namespace vorn
