#include "foundation/coverage_rows.h"

#include <algorithm>
#include <cstring>

#include "foundation/bit_ops.h"
#include "foundation/pixel_blend.h"
#include "foundation/pixel_rules.h"
#include "foundation/row_gather.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// k = o·(255 − channel of C)/255 for B, G and R: the inverse blend's strength.
void InverseStrength(TBpp32 c, int o, int k[3])
{
    for (int i = 0; i < 3; ++i) k[i] = o * (255 - static_cast<int>((c >> (8 * i)) & 0xFF)) / 255;
}

// d + (C − d)·w/255 per colour channel (signed, truncating); alpha kept.
inline TBpp32 MoveTowards(TBpp32 d, TBpp32 c, int w)
{
    return MapColour(d, c, [w](int dc, int cc) { return dc + (cc - dc) * w / 255; });
}

// Mode 23 of the coverage rows: colour c over d where the coverage is not 0.
inline void CoverOver(TBpp32& d, TBpp32 c, int o, int cov)
{
    if (cov == 0) return;
    if (AlphaOf(c) == 255 && o == 255 && cov == 255)
        d = c;
    else if (AlphaOf(d) == 0)
        d = WithAlpha(c, o == 255 ? cov : cov * o / 255);
    else if (AlphaOf(d) == 255)
        d = MoveTowards(d, c, o * cov / 255);
    else
        BlendOver32(d, c, U8(o * cov / 255));
}

// Mode 23 of the ink rows: colour c over an inked pixel d.
inline void InkOver(TBpp32& d, TBpp32 c, int o)
{
    if (AlphaOf(c) == 255 && o == 255)
        d = c;
    else if (AlphaOf(d) == 0)
        d = o == 255 ? c : WithAlpha(c, o * AlphaOf(c) / 255);
    else if (AlphaOf(d) == 255)
        d = MoveTowards(d, c, o);
    else
        BlendOver32(d, c, U8(o));
}

// The inverse mode of the coverage rows: each pixel turned towards the
// colour's inverse by the opacity times its coverage.
template <class Loop>
void RunCoverageInverse(TBpp32 c, int o, bool scaled, Loop&& loop)
{
    int k[3];
    InverseStrength(c, o, k);
    loop([k, o, scaled](TBpp32& d, int cov) {
        if (cov == 0) return;
        if (!scaled) FlattenOntoWhite(d);
        if (cov == 255 && o == 255) {
            d = InvertTowards(d, k);
            return;
        }
        int g = o * cov / 255 + 1;
        int kk[3] = {(k[0] * g) >> 8, (k[1] * g) >> 8, (k[2] * g) >> 8};
        d = InvertTowards(d, kk);
    });
}

// The per-pixel operation of each mode of the coverage rows, run through
// `loop`, which hands op(d, coverage) every destination pixel with its
// coverage (plainly or stretched).
template <class Loop>
void RunCoverageMode(const TBltDesc& desc, TBpp32 c, bool scaled, Loop&& loop)
{
    const int o = desc.opacity;
    switch (desc.mode) {
    case kBlitMix:
        if (scaled) break;
        loop([c, o](TBpp32& d, int cov) {
            if (cov == 0) return;
            int w = o * cov / 255;
            if (w == 255)
                d = c;
            else
                BlendMix32(d, c, U8(w));
        });
        break;
    case kBlitMixByAlpha:
        if (o == 0) break;
        loop([c, o](TBpp32& d, int cov) {
            int w = MulWeight(o, cov);
            if (w != 0) d = PackedMix(d, c, w);
        });
        break;
    case kBlitMultiplyByAlpha:
        loop([c, o, scaled](TBpp32& d, int cov) {
            if (cov == 0) return;
            if (!scaled) FlattenOntoWhite(d);
            BlendMultiplyByAlpha32(d, c, U8(o * cov / 255));
        });
        break;
    case kBlitAddByAlpha:
        loop([c, o](TBpp32& d, int cov) {
            if (cov != 0) BlendAddByAlpha32(d, c, U8(o * cov / 255));
        });
        break;
    case kBlitColorTable:
        if (!desc.colorTable) break;
        loop([table = desc.colorTable, o](TBpp32& d, int cov) { BlendMix32(d, table[cov], U8(o)); });
        break;
    case kBlitPaintOutside:
        if (o == 0) break;
        loop([c, o](TBpp32& d, int cov) {
            if (cov != 255) d = PackedMix(d, c, MulWeight(o, 255 - cov));
        });
        break;
    case kBlitErase:
        if (scaled) break;
        loop([o](TBpp32& d, int cov) {
            int a = AlphaOf(d) - o * cov / 255;
            d = a <= 0 ? 0 : WithAlpha(d, a);
        });
        break;
    case kBlitEraseOutside:
        if (scaled) break;
        loop([o](TBpp32& d, int cov) {
            int a = AlphaOf(d) - o * (255 - cov) / 255;
            d = a < 0 ? 0 : WithAlpha(d, a);
        });
        break;
    case kBlitInverse:
        RunCoverageInverse(c, o, scaled, loop);
        break;
    case kBlitOver:
        if (scaled && o == 0) break;
        loop([c, o](TBpp32& d, int cov) { CoverOver(d, c, o, cov); });
        break;
    default:
        break;
    }
}

// The per-pixel operation of each mode of the ink rows; op(d) runs on every
// inked pixel, mode 0 also sets the pixels without ink.
template <class Loop>
void RunInkMode(const TBltDesc& desc, bool scaled, Loop&& loop)
{
    const TBpp32 c = desc.paintColor;
    const int o = desc.opacity;
    if (o == 0 && !scaled && desc.mode != kBlitCopy && desc.mode != kBlitOr) return;
    switch (desc.mode) {
    case kBlitCopy:
        loop([](TBpp32& d, bool ink) { d = ink ? 0xFF000000u : 0xFFFFFFFFu; }, true);
        break;
    case kBlitOr:
        if (!scaled) loop([](TBpp32& d, bool) { d = 0xFF000000u; }, false);
        break;
    case kBlitXor:
        loop([o](TBpp32& d, bool) {
            if (o == 255)
                d = ~d;
            else
                BlendMix32(d, ~d, U8(o));
        }, false);
        break;
    case kBlitMixByAlpha: {
        // One colour for the whole row: its weight is worked out once.
        const int w = o * AlphaOf(c) / 255;
        if (w == 0) break;
        loop([c, w](TBpp32& d, bool) { d = PackedMix(d, c, w); }, false);
        break;
    }
    case kBlitMultiplyByAlpha:
        loop([c, o, scaled](TBpp32& d, bool) {
            if (!scaled) FlattenOntoWhite(d);
            BlendMultiplyByAlpha32(d, c, U8(o));
        }, false);
        break;
    case kBlitAddByAlpha:
        loop([c, o](TBpp32& d, bool) { BlendAddByAlpha32(d, c, U8(o)); }, false);
        break;
    case kBlitInverse: {
        int k[3];
        InverseStrength(c, o, k);
        loop([k, scaled](TBpp32& d, bool) {
            if (!scaled) FlattenOntoWhite(d);
            d = InvertTowards(d, k);
        }, false);
        break;
    }
    case kBlitOver:
        loop([c, o](TBpp32& d, bool) { InkOver(d, c, o); }, false);
        break;
    default:
        break;
    }
}

// Four coverage bytes as one word.
inline uint32_t Coverage4(const uint8_t* c)
{
    uint32_t v;
    std::memcpy(&v, c, sizeof v);
    return v;
}

// Eight coverage values as one word.
inline uint64_t Coverage8(const uint8_t* c)
{
    uint64_t v;
    std::memcpy(&v, c, sizeof v);
    return v;
}

#if VORN_HAVE_SSE2
// The paint colour with four coverage values (or their complements) as alpha.
inline __m128i ColourWithCoverage(__m128i colour, const uint8_t* c, bool complement)
{
    const __m128i z = _mm_setzero_si128();
    __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(Coverage4(c)));
    __m128i alpha = _mm_unpacklo_epi16(z, _mm_unpacklo_epi8(z, bytes));  // c << 24 in each pixel
    if (complement) alpha = _mm_xor_si128(alpha, AlphaBits());
    return _mm_or_si128(_mm_andnot_si128(AlphaBits(), colour), alpha);
}

// Mode 18 of four pixels: mixed towards C by o·(255 − c)/255 where c ≠ 255.
inline __m128i PaintOutside4(__m128i d, __m128i s, int o)
{
    const __m128i sl = LowLanes(s), sh = HighLanes(s);
    __m128i wl, wh;
    AlphaWeights(sl, sh, o, wl, wh);
    __m128i r = _mm_packus_epi16(MixLanes(LowLanes(d), sl, wl), MixLanes(HighLanes(d), sh, wh));
    const __m128i inside = _mm_cmpeq_epi32(_mm_and_si128(s, AlphaBits()), _mm_setzero_si128());
    return Select(_mm_or_si128(inside, AlphaBits()), d, r);
}

// Coverage weights w = o·c/255 of four pixels, each in its pixel's four lanes.
inline void CoverageWeights(const uint8_t* cov, int o, __m128i& wl, __m128i& wh)
{
    __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Coverage4(cov))), _mm_setzero_si128());
    if (o != 255) w = Div255(_mm_mullo_epi16(w, Splat16(o)));
    w = _mm_unpacklo_epi16(w, w);
    wl = _mm_unpacklo_epi32(w, w);
    wh = _mm_unpackhi_epi32(w, w);
}

// d + (C − d)·w/255 per colour channel of four pixels, signed and
// truncating, with the weight lanes of pixels 0 and 1 in wl and of 2 and 3
// in wh; destination alpha kept.
inline __m128i MoveTowards4(__m128i d, __m128i colour, __m128i wl, __m128i wh)
{
    const __m128i cl = LowLanes(colour);
    auto half = [cl](__m128i dl, __m128i w) {
        const __m128i diff = _mm_sub_epi16(cl, dl);
        const __m128i neg = _mm_cmpgt_epi16(_mm_setzero_si128(), diff);
        const __m128i size = _mm_sub_epi16(_mm_xor_si128(diff, neg), neg);
        const __m128i step = Div255(_mm_mullo_epi16(size, w));
        return _mm_add_epi16(dl, _mm_sub_epi16(_mm_xor_si128(step, neg), neg));
    };
    return KeepAlpha4(_mm_packus_epi16(half(LowLanes(d), wl), half(HighLanes(d), wh)), d);
}

// Mode 23 of four opaque pixels: d + (C − d)·w/255 per colour channel,
// signed and truncating; this also gives C where the rules set it whole, and
// leaves pixels without coverage.
inline __m128i CoverOverOpaque4(__m128i d, __m128i colour, const uint8_t* cov, int o)
{
    __m128i wl, wh;
    CoverageWeights(cov, o, wl, wh);
    return MoveTowards4(d, colour, wl, wh);
}

// Mode 23 of four transparent pixels: the colour with alpha o·c/255 where the
// coverage c is not 0.
inline __m128i CoverOverClear4(__m128i d, __m128i colour, const uint8_t* cov, int o)
{
    const __m128i z = _mm_setzero_si128();
    __m128i alpha = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Coverage4(cov))), z), z);
    const __m128i none = _mm_cmpeq_epi32(alpha, z);
    if (o != 255) alpha = Div255(_mm_mullo_epi16(alpha, Splat16(o)));
    const __m128i painted = _mm_or_si128(_mm_andnot_si128(AlphaBits(), colour), _mm_slli_epi32(alpha, 24));
    return Select(none, d, painted);
}

// The ink of the four pixels from bit x on, the lowest bit leftmost; a group
// may span two bytes.
inline unsigned InkNibble(const uint8_t* bits, int x)
{
    const int shift = x & 7;
    unsigned word = bits[x >> 3];
    if (shift > 4) word |= static_cast<unsigned>(bits[(x >> 3) + 1]) << 8;
    return (word >> shift) & 0xF;
}

// All bits set in the lanes of the pixels with ink.
inline __m128i InkLanes(unsigned ink)
{
    return _mm_set_epi32(-static_cast<int>((ink >> 3) & 1), -static_cast<int>((ink >> 2) & 1),
                         -static_cast<int>((ink >> 1) & 1), -static_cast<int>(ink & 1));
}

// Mode 23 of four pixels of a coverage row.
inline void CoverOver4(TBpp32 c, const uint8_t* cov, TBpp32* dst, int o)
{
    const uint32_t group = Coverage4(cov);
    if (group == 0) return;
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c));
    if (AlphaOf(c) == 255 && o == 255 && group == 0xFFFFFFFFu) {
        Store4(dst, colour);
        return;
    }
    const __m128i d = Load4(dst);
    if (AllAlphaFull(d))
        Store4(dst, CoverOverOpaque4(d, colour, cov, o));
    else if (AllAlphaZero(d))
        Store4(dst, CoverOverClear4(d, colour, cov, o));
    else
        for (int k = 0; k < 4; ++k) CoverOver(dst[k], c, o, cov[k]);
}

#if VORN_HAVE_AVX2
// The weights w = o·c/255 of eight coverage values, in 32-bit lanes.
VORN_AVX2 inline __m256i CoverageLanes8(const uint8_t* cov, int o)
{
    const __m256i w = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov)));
    return o == 255 ? w : Div255x16(_mm256_mullo_epi16(w, Splat16x16(o)));
}

// d + (c − d)·w/255 per 16-bit lane, signed and truncating.
VORN_AVX2 inline __m256i MoveLanesTowards8(__m256i d, __m256i c, __m256i w)
{
    const __m256i diff = _mm256_sub_epi16(c, d);
    const __m256i step = Div255x16(_mm256_mullo_epi16(_mm256_abs_epi16(diff), w));
    return _mm256_add_epi16(d, _mm256_sign_epi16(step, diff));
}

// MoveTowards4 of eight pixels, with each pixel's weight in its 32-bit lane:
// d + (C − d)·w/255 per colour channel, signed and truncating.
VORN_AVX2 inline __m256i MoveTowards8(__m256i d, __m256i colour, __m256i w)
{
    const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,  //
                                               0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,  //
                                                8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    const __m256i cl = LowLanes8(colour);
    const __m256i r = _mm256_packus_epi16(MoveLanesTowards8(LowLanes8(d), cl, _mm256_shuffle_epi8(w, spreadLow)),
                                          MoveLanesTowards8(HighLanes8(d), cl, _mm256_shuffle_epi8(w, spreadHigh)));
    return KeepAlpha8(r, d);
}

// Mode 23 over a coverage row at level 4, eight pixels a step: opaque and
// clear groups as CoverOverOpaque4 and CoverOverClear4 over eight, mixed
// ones four at a time. Returns the pixels done.
VORN_AVX2 int CoverOverGroupsAvx2(TBpp32 c, const uint8_t* cov, TBpp32* dst, int count, int o)
{
    if (!UseAvx2Blends()) return 0;
    const bool cover = AlphaOf(c) == 255 && o == 255;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c));
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const uint64_t group = Coverage8(cov + i);
        if (group == 0) continue;
        if (cover && group == ~uint64_t{0}) {
            Store8(dst + i, colour);
            continue;
        }
        const __m256i d = Load8(dst + i);
        if (FullAlphaBits8(d) == kAlphaByteBits8) {
            Store8(dst + i, MoveTowards8(d, colour, CoverageLanes8(cov + i, o)));
        } else if (ZeroAlphaBits8(d) == kAlphaByteBits8) {
            const __m256i alpha = CoverageLanes8(cov + i, o);
            const __m256i none = _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(
                                                        reinterpret_cast<const __m128i*>(cov + i))),
                                                    _mm256_setzero_si256());
            const __m256i painted = _mm256_or_si256(_mm256_andnot_si256(AlphaBits8(), colour), _mm256_slli_epi32(alpha, 24));
            Store8(dst + i, Select8(none, d, painted));
        } else {
            CoverOver4(c, cov + i, dst + i, o);
            CoverOver4(c, cov + i + 4, dst + i + 4, o);
        }
    }
    return n;
}

// The paint colour with eight coverage values (or their complements) as alpha.
VORN_AVX2 inline __m256i ColourWithCoverage8(__m256i colour, const uint8_t* c, bool complement)
{
    __m256i alpha = _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(c))), 24);
    if (complement) alpha = _mm256_xor_si256(alpha, AlphaBits8());
    return _mm256_or_si256(_mm256_andnot_si256(AlphaBits8(), colour), alpha);
}

// Mix by alpha over a coverage row at level 4, eight pixels a step. At full
// opacity a fully covered group takes the colour whole (the mix at weight
// 255 is exact), keeping each pixel's alpha. Returns the pixels done.
// The colour's lanes are those of every pixel (MixByAlpha8 of the colour
// with the coverage as alpha): the mix keeps the destination's alpha lanes
// whatever the source's, so the coverage only gives the weights.
template <bool kFull>
VORN_AVX2 int MixByCoverageGroupsAvx2(TBpp32 c, const uint8_t* cov, TBpp32* dst, int count, int o)
{
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c)), colourLanes = LowLanes8(colour);
    // Pixels 0, 1 | 4, 5 and 2, 3 | 6, 7: LowLanes8's and HighLanes8's.
    const __m256i spreadLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, -1, -1, 1, -1, 1, -1, 1, -1, -1, -1,  //
                                               4, -1, 4, -1, 4, -1, -1, -1, 5, -1, 5, -1, 5, -1, -1, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, -1, -1, 3, -1, 3, -1, 3, -1, -1, -1,  //
                                                6, -1, 6, -1, 6, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const uint64_t group = Coverage8(cov + i);
        if (group == 0) continue;
        const __m256i d = Load8(dst + i);
        if (kFull && group == ~uint64_t{0}) {
            Store8(dst + i, KeepAlpha8(colour, d));
            continue;
        }
        // The eight values in each half, each spread from there straight
        // into its pixel's colour lanes.
        const __m256i both = _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov + i)));
        __m256i yl, yh;
        MixOrKeepSpreadWeights8(_mm256_shuffle_epi8(both, spreadLow), _mm256_shuffle_epi8(both, spreadHigh),
                                kFull ? 255 : o, yl, yh);
        Store8(dst + i, _mm256_packus_epi16(MixOrKeepLanes8(LowLanes8(d), colourLanes, yl),
                                            MixOrKeepLanes8(HighLanes8(d), colourLanes, yh)));
    }
    return n;
}

// Mode 18 over a coverage row at level 4, as PaintOutside4 over eight pixels:
// mixed towards C by o·(255 − c)/255, fully covered pixels left. Returns the
// pixels done.
VORN_AVX2 int PaintOutsideGroupsAvx2(TBpp32 c, const uint8_t* cov, TBpp32* dst, int count, int o)
{
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c));
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        if (Coverage8(cov + i) == ~uint64_t{0}) continue;
        const __m256i s = ColourWithCoverage8(colour, cov + i, true), d = Load8(dst + i);
        const __m256i sl = LowLanes8(s), sh = HighLanes8(s);
        __m256i wl, wh;
        AlphaWeights8(sl, sh, o, wl, wh);
        const __m256i r = _mm256_packus_epi16(MixLanes8(LowLanes8(d), sl, wl), MixLanes8(HighLanes8(d), sh, wh));
        const __m256i inside = _mm256_cmpeq_epi32(_mm256_and_si256(s, AlphaBits8()), _mm256_setzero_si256());
        Store8(dst + i, Select8(_mm256_or_si256(inside, AlphaBits8()), d, r));
    }
    return n;
}

// The pixels the level-4 form of a packed coverage mode takes from the start
// of the row (none below level 4).
int CoverageGroupsAvx2(int mode, TBpp32 c, const uint8_t* cov, TBpp32* dst, int count, int o)
{
    if (!UseAvx2Blends()) return 0;
    switch (mode) {
    case kBlitMixByAlpha:
        return o == 255 ? MixByCoverageGroupsAvx2<true>(c, cov, dst, count, o)
                        : MixByCoverageGroupsAvx2<false>(c, cov, dst, count, o);
    case kBlitPaintOutside:
        return PaintOutsideGroupsAvx2(c, cov, dst, count, o);
    default:
        return 0;
    }
}
#else
int CoverOverGroupsAvx2(TBpp32, const uint8_t*, TBpp32*, int, int) { return 0; }
int CoverageGroupsAvx2(int, TBpp32, const uint8_t*, TBpp32*, int, int) { return 0; }
#endif

// The whole groups of four pixels of the packed coverage modes at every
// level, and of mode 23 at level 3 and up; returns the pixels done.
int CoverageGroups(const TBltDesc& desc, TBpp32 c, const uint8_t* cov, TBpp32* dst, int count)
{
    const int o = desc.opacity;
    const int n = count & ~3;
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c));
    switch (desc.mode) {
    case kBlitMixByAlpha:
        if (o == 0) return count;
        for (int i = CoverageGroupsAvx2(desc.mode, c, cov, dst, count, o); i < n; i += 4) {
            if (Coverage4(cov + i) == 0) continue;
            __m128i s = ColourWithCoverage(colour, cov + i, false), d = Load4(dst + i);
            Store4(dst + i, o == 255 ? MixByAlpha4<true>(d, s, o) : MixByAlpha4(d, s, o));
        }
        return n;
    case kBlitPaintOutside:
        if (o == 0) return count;
        for (int i = CoverageGroupsAvx2(desc.mode, c, cov, dst, count, o); i < n; i += 4) {
            if (Coverage4(cov + i) == 0xFFFFFFFFu) continue;
            Store4(dst + i, PaintOutside4(Load4(dst + i), ColourWithCoverage(colour, cov + i, true), o));
        }
        return n;
    case kBlitOver: {
        if (!UseSimdBlends()) return 0;
        const int wide = CoverOverGroupsAvx2(c, cov, dst, count, o);
        for (int i = wide; i < n; i += 4) CoverOver4(c, cov + i, dst + i, o);
        return n;
    }
    default:
        return 0;
    }
}

// Mode 23 of the four pixels of an ink row from dst on, with ink bits `ink`
// (lowest leftmost): the colour, or onClear on transparent pixels.
inline void InkOver4(unsigned ink, TBpp32 c, int o, TBpp32 onClear, TBpp32* dst)
{
    if (ink == 0) return;
    const bool cover = AlphaOf(c) == 255 && o == 255;
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c));
    if (cover && ink == 0xF) {
        Store4(dst, colour);
        return;
    }
    const __m128i mask = InkLanes(ink);
    const __m128i d = Load4(dst);
    if (AllAlphaFull(d))
        Store4(dst, Select(mask, cover ? colour : MoveTowards4(d, colour, Splat16(o), Splat16(o)), d));
    else if (AllAlphaZero(d))
        Store4(dst, Select(mask, _mm_set1_epi32(static_cast<int>(onClear)), d));
    else
        for (int k = 0; k < 4; ++k)
            if ((ink >> k) & 1) InkOver(dst[k], c, o);
}

#if VORN_HAVE_AVX2
// The ink of the eight pixels from bit x on, the lowest bit leftmost; a
// group may span two bytes.
inline unsigned InkByte(const uint8_t* bits, int x)
{
    const int shift = x & 7;
    unsigned word = bits[x >> 3];
    if (shift != 0) word |= static_cast<unsigned>(bits[(x >> 3) + 1]) << 8;
    return (word >> shift) & 0xFF;
}

// All bits set in the lanes of the pixels with ink among eight.
VORN_AVX2 inline __m256i InkLanes8(unsigned ink)
{
    const __m256i laneBits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(ink)), laneBits), laneBits);
}

// Mode 23 of an ink row at level 4, eight pixels a step; groups over mixed
// pixels four at a time. Returns the pixels done.
VORN_AVX2 int InkOverGroupsAvx2(TBpp32 c, int o, TBpp32 onClear, const uint8_t* bits, int bitX, TBpp32* dst,
                                int count)
{
    if (!UseAvx2Blends()) return 0;
    const bool cover = AlphaOf(c) == 255 && o == 255;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c)), clear = _mm256_set1_epi32(static_cast<int>(onClear));
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const unsigned ink = InkByte(bits, bitX + i);
        if (ink == 0) continue;
        if (cover && ink == 0xFF) {
            Store8(dst + i, colour);
            continue;
        }
        const __m256i d = Load8(dst + i);
        const __m256i mask = InkLanes8(ink);
        if (FullAlphaBits8(d) == kAlphaByteBits8) {
            Store8(dst + i, Select8(mask, cover ? colour : MoveTowards8(d, colour, _mm256_set1_epi32(o)), d));
        } else if (ZeroAlphaBits8(d) == kAlphaByteBits8) {
            Store8(dst + i, Select8(mask, clear, d));
        } else {
            InkOver4(ink & 0xF, c, o, onClear, dst + i);
            InkOver4(ink >> 4, c, o, onClear, dst + i + 4);
        }
    }
    return n;
}

// (keep·d + share) >> 8 per 16-bit lane.
VORN_AVX2 inline __m256i MixLanesByShare8(__m256i d, __m256i keep, __m256i share)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, keep), share), 8);
}

// Mix by alpha of one colour where ink is, at level 4, eight pixels a step:
// ((255 − w)·d + (w + 1)·C) >> 8 per colour channel as Mix4 gives it, the
// colour's share worked out once; at w = 255 that is C itself. Returns the
// pixels done.
VORN_AVX2 int InkMixGroupsAvx2(TBpp32 c, int w, const uint8_t* bits, int bitX, TBpp32* dst, int count)
{
    if (!UseAvx2Blends()) return 0;
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(c));
    const __m256i share = _mm256_mullo_epi16(LowLanes8(colour), Splat16x16(w + 1)), keep = Splat16x16(255 - w);
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const unsigned ink = InkByte(bits, bitX + i);
        if (ink == 0) continue;
        const __m256i d = Load8(dst + i);
        const __m256i mixed =
            KeepAlpha8(w == 255 ? colour
                                : _mm256_packus_epi16(MixLanesByShare8(LowLanes8(d), keep, share),
                                                      MixLanesByShare8(HighLanes8(d), keep, share)),
                       d);
        Store8(dst + i, ink == 0xFF ? mixed : Select8(InkLanes8(ink), mixed, d));
    }
    return n;
}
#else
int InkOverGroupsAvx2(TBpp32, int, TBpp32, const uint8_t*, int, TBpp32*, int) { return 0; }
int InkMixGroupsAvx2(TBpp32, int, const uint8_t*, int, TBpp32*, int) { return 0; }
#endif

// Mode 23 of the ink rows over whole groups of four pixels at level 3 and
// up; returns the pixels done.
int InkOverGroups(const TBltDesc& desc, const uint8_t* bits, int bitX, TBpp32* dst, int count)
{
    if (!UseSimdBlends()) return 0;
    const TBpp32 c = desc.paintColor;
    const int o = desc.opacity;
    if (o == 0) return count;
    const TBpp32 onClear = o == 255 ? c : WithAlpha(c, o * AlphaOf(c) / 255);
    const int n = count & ~3;
    for (int i = InkOverGroupsAvx2(c, o, onClear, bits, bitX, dst, count); i < n; i += 4)
        InkOver4(InkNibble(bits, bitX + i), c, o, onClear, dst + i);
    return n;
}
// Mix by alpha of one colour where ink is, four pixels at a time: the
// colour's weight o·a/255 is the same for the whole row.
int InkMixGroups(const TBltDesc& desc, const uint8_t* bits, int bitX, TBpp32* dst, int count)
{
    if (!UseSimdBlends()) return 0;
    const TBpp32 c = desc.paintColor;
    const int w = desc.opacity * AlphaOf(c) / 255;
    if (w == 0) return count;
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c)), weight = Splat16(w);
    const int n = count & ~3;
    for (int i = InkMixGroupsAvx2(c, w, bits, bitX, dst, count); i < n; i += 4) {
        const unsigned ink = InkNibble(bits, bitX + i);
        if (ink == 0) continue;
        const __m128i d = Load4(dst + i);
        Store4(dst + i, Select(InkLanes(ink), Mix4(d, colour, weight), d));
    }
    return n;
}
#else
int CoverageGroups(const TBltDesc&, TBpp32, const uint8_t*, TBpp32*, int) { return 0; }
int InkOverGroups(const TBltDesc&, const uint8_t*, int, TBpp32*, int) { return 0; }
int InkMixGroups(const TBltDesc&, const uint8_t*, int, TBpp32*, int) { return 0; }
#endif

// Destination pixels 0 .. n − 1 of a stretched ink row as bits of `out`
// (zeroed by the caller): pixel k takes source bit (p + k·step) >> 16. With
// a forward step, source bytes without ink are passed over whole.
void GatherInk(const uint8_t* bits, int64_t p, int32_t step, int n, uint8_t* out)
{
    for (int k = 0; k < n;) {
        const int x = static_cast<int>(p >> 16);
        if (step > 0 && bits[x >> 3] == 0) {
            const int64_t nextByte = int64_t{(x | 7) + 1} << 16;
            const int64_t skip = (nextByte - p + step - 1) / step;
            k += static_cast<int>(std::min<int64_t>(skip, n - k));
            p += skip * step;
            continue;
        }
        if (TestBit(bits, x)) out[k >> 3] |= static_cast<uint8_t>(1 << (k & 7));
        ++k;
        p += step;
    }
}

// A stretched chunk of coverage (GatherStepped). Where the source run it
// reads holds one value throughout, as most of a mask does (nothing or all
// of it), that value is filled in without a gather.
void GatherCoverage(const uint8_t* coverage, int64_t p, int32_t step, int n, uint8_t* out)
{
    const int64_t last = p + int64_t{n - 1} * step;
    const int64_t x0 = std::min(p, last) >> 16, x1 = std::max(p, last) >> 16;
    if (std::memcmp(coverage + x0, coverage + x0 + 1, static_cast<size_t>(x1 - x0)) == 0) {
        std::memset(out, coverage[x0], static_cast<size_t>(n));
        return;
    }
    GatherStepped(coverage, p, step, n, out);
}

}  // namespace

void BlendRow8To32(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                   int count)
{
    if (!desc || !coverage || !dst || count <= 0) return;
    const TBpp32 c = desc->paintColor ? desc->paintColor : 0xFF000000u;
    const uint8_t* s = coverage + coverageX;
    TBpp32* d = dst + dstX;
    const int done = CoverageGroups(*desc, c, s, d, count);
    if (done >= count) return;
    // Over: groups without coverage are left, fully covered ones at full
    // opacity in an opaque colour are set.
    const bool over = desc->mode == kBlitOver, cover = AlphaOf(c) == 255 && desc->opacity == 255;
    RunCoverageMode(*desc, c, false, [&](auto op) {
        for (int i = done; i < count; ++i) {
            if (over && (i & 3) == 0 && i + 4 <= count) {
                const uint32_t group = Coverage4(s + i);
                if (group == 0 || (cover && group == 0xFFFFFFFFu)) {
                    if (group) std::fill(d + i, d + i + 4, c);
                    i += 3;
                    continue;
                }
            }
            op(d[i], s[i]);
        }
    });
}

bool ScaledCoverageRowIsPlain(const TBltDesc& desc)
{
    return (desc.mode == kBlitMixByAlpha || desc.mode == kBlitPaintOutside) && desc.paintColor != 0;
}

void BlendRow8To32Scaled(const TBltDesc* desc, const uint8_t* coverage, TBpp32* dst, int dstX, int count,
                         int32_t pos, int32_t step)
{
    if (!desc || !coverage || !dst || count <= 0) return;
    TBpp32* d = dst + dstX;
    // Mix by alpha and paint outside act alike on stretched and plain rows:
    // the stretched coverage is gathered and blended as a plain row, at a
    // unit step straight from the source.
    if (ScaledCoverageRowIsPlain(*desc)) {
        if (step == kUnitStep) {
            BlendRow8To32(desc, coverage, pos >> 16, dst, dstX, count);
            return;
        }
        using TBuffer = std::array<uint8_t, kGatherPixels>;
        ForGatheredChunks<TBuffer>(
            count, pos, step,
            [coverage](TBuffer& b, int n, int64_t p, int32_t s) { GatherCoverage(coverage, p, s, n, b.data()); },
            [desc, d](const TBuffer& b, int first, int n) { BlendRow8To32(desc, b.data(), 0, d, first, n); });
        return;
    }
    RunCoverageMode(*desc, desc->paintColor, true, [&](auto op) {
        int64_t p = pos;
        for (int i = 0; i < count; ++i, p += step) op(d[i], coverage[p >> 16]);
    });
}

namespace {

#if VORN_HAVE_AVX2
// Mix by alpha of a colour of its own at level 4 chosen for a blit
// (UnitStepRow8To32): the eight-pixel groups, the row's last pixels as one
// more.
template <bool kFull>
VORN_AVX2 void MixByCoverageRowAvx2(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                          int count)
{
    const uint8_t* s = coverage + coverageX;
    TBpp32* d = dst + dstX;
    const TBpp32 c = desc->paintColor;
    const int o = desc->opacity;
    const int done = count > 0 ? MixByCoverageGroupsAvx2<kFull>(c, s, d, count, o) : 0;
    if (done < count)
        LastPixelsAsGroup8(s + done, d + done, count - done, [c, o](const uint8_t* group, TBpp32* to) {
            MixByCoverageGroupsAvx2<kFull>(c, group, to, 8, o);
        });
}
#endif

void UnitStepRowScaled8To32(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                            int count)
{
    BlendRow8To32Scaled(desc, coverage + coverageX, dst, dstX, count, 0, kUnitStep);
}

void UnitStepRowScaled1To32(const TBltDesc* desc, const uint8_t* bits, int bitX, TBpp32* dst, int dstX, int count)
{
    BlendRow1To32Scaled(desc, bits + (bitX >> 3), dst, dstX, count, (bitX & 7) << 16, kUnitStep);
}

}  // namespace

TRowBlend8To32 UnitStepRow8To32(const TBltDesc& desc)
{
#if VORN_HAVE_AVX2
    if (ScaledCoverageRowIsPlain(desc) && desc.mode == kBlitMixByAlpha && desc.opacity != 0 && UseAvx2Blends())
        return desc.opacity == 255 ? &MixByCoverageRowAvx2<true> : &MixByCoverageRowAvx2<false>;
#else
    (void)desc;
#endif
    return &UnitStepRowScaled8To32;
}

TRowBlend1To32 UnitStepRow1To32(const TBltDesc&) { return &UnitStepRowScaled1To32; }

void BlendRow1To32(const TBltDesc* desc, const uint8_t* bits, int bitX, TBpp32* dst, int dstX, int count)
{
    if (!desc || !bits || !dst || count <= 0) return;
    TBpp32* d = dst + dstX;
    // Over and mix by alpha: whole bytes without ink are left; over sets
    // fully inked ones at full opacity in an opaque colour.
    const bool over = desc->mode == kBlitOver, cover = AlphaOf(desc->paintColor) == 255 && desc->opacity == 255;
    const bool byBytes = over || desc->mode == kBlitMixByAlpha;
    const int done = over                                ? InkOverGroups(*desc, bits, bitX, d, count)
                     : desc->mode == kBlitMixByAlpha ? InkMixGroups(*desc, bits, bitX, d, count)
                                                     : 0;
    if (done >= count) return;
    RunInkMode(*desc, false, [&](auto op, bool everyPixel) {
        for (int i = done; i < count; ++i) {
            const int x = bitX + i;
            if (byBytes && (x & 7) == 0 && i + 8 <= count) {
                const uint8_t byte = bits[x >> 3];
                if (byte == 0 || (over && cover && byte == 0xFF)) {
                    if (byte) std::fill(d + i, d + i + 8, desc->paintColor);
                    i += 7;
                    continue;
                }
            }
            bool ink = TestBit(bits, x);
            if (ink || everyPixel) op(d[i], ink);
        }
    });
}

void BlendRow1To32Scaled(const TBltDesc* desc, const uint8_t* bits, TBpp32* dst, int dstX, int count,
                         int32_t pos, int32_t step)
{
    if (!desc || !bits || !dst || count <= 0) return;
    TBpp32* d = dst + dstX;
    // Mix by alpha: the stretched ink is gathered into a plain bit row (at a
    // unit step the source bits serve as they stand).
    if (desc->mode == kBlitMixByAlpha) {
        if (step == kUnitStep) {
            BlendRow1To32(desc, bits, pos >> 16, dst, dstX, count);
            return;
        }
        std::array<uint8_t, kGatherPixels / 8> buffer;
        for (int i = 0; i < count; i += kGatherPixels) {
            const int n = std::min(kGatherPixels, count - i);
            buffer.fill(0);
            GatherInk(bits, pos + int64_t{i} * step, step, n, buffer.data());
            BlendRow1To32(desc, buffer.data(), 0, d, i, n);
        }
        return;
    }
    RunInkMode(*desc, true, [&](auto op, bool everyPixel) {
        int64_t p = pos;
        for (int i = 0; i < count; ++i, p += step) {
            bool ink = TestBit(bits, static_cast<int>(p >> 16));
            if (ink || everyPixel) op(d[i], ink);
        }
    });
}

void PaintRow32Masked(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                      int count, const uint8_t* mask)
{
    if (!desc || !coverage || !dst || !mask || count <= 0) return;
    const int o = desc->opacity;
    const TBpp32 c = desc->paintColor;
    const int mode = desc->mode;
    if (o == 0 || (mode != kBlitMixByAlpha && mode != kBlitOver)) return;
    for (int i = 0; i < count; ++i) {
        int cov = coverage[coverageX + i], m = mask[coverageX + i];
        if (cov == 0 || m == 0) continue;
        int v = cov;
        if (o != 255) v = v * o / 255;
        if (m != 255) v = v * m / 255;
        TBpp32& d = dst[dstX + i];
        if (mode == kBlitOver)
            PaintRules(d, c, U8(v));
        else  // the colour channels set whole at v = 255, else mixed exactly by a_C·v/255
            BlendMixExact32(d, c, U8(v == 255 ? 255 : AlphaOf(c) * v / 255));
    }
}

}  // namespace vorn
