#include "foundation/row_ops32.h"

#include <algorithm>
#include <cstring>

#include "foundation/antialiased_span.h"
#include "foundation/pixel_blend.h"
#include "foundation/pixel_rules.h"
#include "foundation/row_gather.h"
#include "foundation/simd_lanes.h"

namespace vorn {

namespace {

// The inverse blend of a source pixel at opacity o where its alpha is not 0,
// the destination first flattened onto white when asked.
inline void InversePixel(TBpp32& d, TBpp32 s, int o, bool flatten)
{
    int as = AlphaOf(s);
    if (as == 0) return;
    if (flatten) FlattenOntoWhite(d);
    int k[3];
    bool full = as == 255 && o == 255;
    int w = (((as + 1) * o) >> 8) + 1;
    for (int i = 0; i < 3; ++i) {
        int inv = 255 - static_cast<int>((s >> (8 * i)) & 0xFF);
        k[i] = full ? inv : (inv * w) >> 8;
    }
    d = InvertTowards(d, k);
}

// The multiply by source alpha where that alpha is not 0, the destination
// first flattened onto white when asked.
inline void MultiplyByAlphaPixel(TBpp32& d, TBpp32 s, int o, bool flatten)
{
    if (AlphaOf(s) == 0) return;
    if (flatten) FlattenOntoWhite(d);
    BlendMultiplyByAlpha32(d, s, U8(o));
}

// Runs the per-pixel operation of the descriptor's mode through `loop`, which
// walks the pixel pairs (plainly or stretched). `scaled` selects the variants
// of the stretched blit. Returns without work where the mode has nothing to do.
template <class Loop>
void RunMode32(const TBltDesc& desc, bool scaled, Loop&& loop)
{
    const uint8_t o = desc.opacity;
    const int mode = desc.mode;
    if (o == 0 && mode >= kBlitMix && !(scaled && mode == kBlitMultiply)) return;
    switch (mode) {
    case kBlitCopy:
        loop([](TBpp32& d, TBpp32 s) { d = s; });
        break;
    case kBlitAnd:
        if (!scaled) loop([](TBpp32& d, TBpp32 s) { d &= s; });
        break;
    case kBlitOr:
        if (!scaled) loop([](TBpp32& d, TBpp32 s) { d |= s; });
        break;
    case kBlitMix:
        if (!scaled) {
            loop([o](TBpp32& d, TBpp32 s) { d = PackedMix(d, s, o); });
        } else if (o == 255) {
            loop([](TBpp32& d, TBpp32 s) { d = s; });
        } else {
            // The floored half-weight step can take a small source one below
            // zero (1 + 2·(−1)); each channel saturates at 0 as the packed
            // lanes do, so nothing borrows from the channel above.
            loop([o](TBpp32& d, TBpp32 s) {
                TBpp32 out = s & 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8) {
                    int sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
                    int c = std::max(0, sc + 2 * (((dc - sc) * 128 * (255 - o)) >> 16));
                    out |= static_cast<TBpp32>(c) << sh;
                }
                d = out;
            });
        }
        break;
    case kBlitMixKey:
        if (!scaled) {
            TBpp32 key = desc.keyColor;
            loop([o, key](TBpp32& d, TBpp32 s) {
                if (s != key) BlendMix32(d, s, o);
            });
        }
        break;
    case kBlitAdd:
        if (!scaled) loop([o](TBpp32& d, TBpp32 s) { BlendAdd32(d, s, o); });
        break;
    case kBlitMultiply:
        loop([o](TBpp32& d, TBpp32 s) {
            if (!IsWhiteColour(s)) d = PackedMultiply(d, s, o);
        });
        break;
    case kBlitMixByAlpha:
        loop([o](TBpp32& d, TBpp32 s) {
            int w = MulWeight(o, AlphaOf(s));
            if (w != 0) d = PackedMix(d, s, w);
        });
        break;
    case kBlitMultiplyByAlpha:
        loop([o, scaled](TBpp32& d, TBpp32 s) { MultiplyByAlphaPixel(d, s, o, !scaled); });
        break;
    case kBlitAddByAlpha:
        loop([o, scaled](TBpp32& d, TBpp32 s) {
            if (scaled ? AlphaOf(s) != 0 : s != 0) BlendAddByAlpha32(d, s, o);
        });
        break;
    case kBlitInverse:
        loop([o, scaled](TBpp32& d, TBpp32 s) { InversePixel(d, s, o, !scaled); });
        break;
    case kBlitOver:
        loop([o](TBpp32& d, TBpp32 s) {
            if (AlphaOf(s) != 0) PaintRules(d, s, o);
        });
        break;
    default:
        break;
    }
}

#if VORN_HAVE_SSE2
// Four-pixel forms of the row blends. Each gives exactly the result of the
// per-pixel rule it stands for.

inline __m128i WhiteSources(__m128i s) { return _mm_cmpeq_epi32(_mm_or_si128(s, AlphaBits()), _mm_set1_epi32(-1)); }

// The packed multiply with q = 128·(255 − o); white sources leave the pixel.
inline __m128i Multiply4(__m128i d, __m128i s, __m128i q)
{
    auto half = [q](__m128i dl, __m128i sl) {
        __m128i t = _mm_mulhi_epu16(_mm_sub_epi16(Splat16(255), sl), q);
        __m128i faded = _mm_add_epi16(sl, _mm_add_epi16(t, t));
        return _mm_srli_epi16(_mm_mullo_epi16(faded, dl), 8);
    };
    __m128i r = _mm_packus_epi16(half(LowLanes(d), LowLanes(s)), half(HighLanes(d), HighLanes(s)));
    return KeepAlpha4(Select(WhiteSources(s), d, r), d);
}

// The SIMD form of BlendAddByAlpha32: d + ((w·s) >> 8), saturating.
inline __m128i AddByAlpha4(__m128i d, __m128i s, int o)
{
    const __m128i sl = LowLanes(s), sh = HighLanes(s);
    __m128i wl, wh;
    AlphaWeights(sl, sh, o, wl, wh);
    __m128i add = _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(sl, wl), 8),
                                   _mm_srli_epi16(_mm_mullo_epi16(sh, wh), 8));
    return _mm_adds_epu8(d, _mm_andnot_si128(AlphaBits(), add));
}

// The SIMD form of BlendMultiplyByAlpha32 onto opaque pixels: the source
// faded towards white by w = o·a_s/255, then (s'·d) >> 8.
inline __m128i MultiplyByAlpha4(__m128i d, __m128i s, int o)
{
    const __m128i dl = LowLanes(d), dh = HighLanes(d), sl = LowLanes(s), sh = HighLanes(s);
    __m128i wl, wh;
    AlphaWeights(sl, sh, o, wl, wh);
    const __m128i z = _mm_setzero_si128(), white = Splat16(255);
    __m128i rl = _mm_srli_epi16(_mm_mullo_epi16(MixLanes(white, sl, wl), dl), 8);
    __m128i rh = _mm_srli_epi16(_mm_mullo_epi16(MixLanes(white, sh, wh), dh), 8);
    rl = Select(_mm_cmpeq_epi16(wl, z), dl, rl);
    rh = Select(_mm_cmpeq_epi16(wh, z), dh, rh);
    return KeepAlpha4(Select(WhiteSources(s), d, _mm_packus_epi16(rl, rh)), d);
}

// The inverse blend onto four opaque pixels: k = ((255 − s)·w) >> 8 with
// w = (((a_s + 1)·o) >> 8) + 1 (which gives 255 − s at full alpha and
// opacity), then d + (255 − 2d)·k/255, signed and truncating; pixels whose
// source alpha is 0 stay.
inline __m128i Inverse4(__m128i d, __m128i s, int o)
{
    __m128i wl, wh;
    AlphaWeights(LowLanes(s), HighLanes(s), 255, wl, wh);
    auto half = [o](__m128i dl, __m128i sl, __m128i a) {
        const __m128i w = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(a, Splat16(1)), Splat16(o)), 8),
                                        Splat16(1));
        const __m128i k = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(Splat16(255), sl), w), 8);
        const __m128i span = _mm_sub_epi16(Splat16(255), _mm_add_epi16(dl, dl));
        const __m128i neg = _mm_cmpgt_epi16(_mm_setzero_si128(), span);
        const __m128i size = _mm_sub_epi16(_mm_xor_si128(span, neg), neg);
        const __m128i step = Div255(_mm_mullo_epi16(size, k));
        return _mm_add_epi16(dl, _mm_sub_epi16(_mm_xor_si128(step, neg), neg));
    };
    const __m128i r = _mm_packus_epi16(half(LowLanes(d), LowLanes(s), wl), half(HighLanes(d), HighLanes(s), wh));
    const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(s, AlphaBits()), _mm_setzero_si128());
    return Select(_mm_or_si128(keep, AlphaBits()), d, r);
}

// Runs a four-pixel kernel over the whole groups of a row; returns the pixels done.
template <class Kernel>
int EachGroup(const TBpp32* s, TBpp32* d, int count, Kernel kernel)
{
    const int n = count & ~3;
    for (int i = 0; i < n; i += 4) kernel(s + i, d + i);
    return n;
}

// Four pixels of a mode whose per-pixel rule has a four-pixel form for opaque
// destinations: kernel4(d, s) where all four are opaque, else pixel(d, s) one
// by one.
template <class Kernel4, class Pixel>
inline void OntoOpaque4(__m128i sv, TBpp32* d, const TBpp32* s, Kernel4 kernel4, Pixel pixel)
{
    const __m128i dv = Load4(d);
    if (AllAlphaFull(dv)) {
        Store4(d, kernel4(dv, sv));
        return;
    }
    for (int k = 0; k < 4; ++k) pixel(d[k], s[k]);
}

// The whole groups of four pixels of such a mode, skipping groups whose
// sources are all transparent; returns the pixels done.
template <class Kernel4, class Pixel>
int GroupsOntoOpaque(const TBpp32* src, TBpp32* dst, int count, Kernel4 kernel4, Pixel pixel)
{
    return EachGroup(src, dst, count, [&](const TBpp32* s, TBpp32* d) {
        const __m128i sv = Load4(s);
        if (!AllAlphaZero(sv)) OntoOpaque4(sv, d, s, kernel4, pixel);
    });
}

// Mode 23 over four pixels: the paint rules. Where the destination is opaque
// they come down to the mix by source alpha of rule 3, which also gives the
// right result for transparent and opaque sources there.
template <bool kFull>
inline void Over4(__m128i sv, TBpp32* d, const TBpp32* s, int o)
{
    OntoOpaque4(
        sv, d, s, [o](__m128i dv, __m128i v) { return MixByAlpha4<kFull>(dv, v, o); },
        [o](TBpp32& dp, TBpp32 sp) {
            if (AlphaOf(sp) != 0) PaintRules(dp, sp, U8(o));
        });
}

// Mode 23 over eight pixels whose sources are not all transparent.
template <bool kFull>
inline void Over8(__m128i s0, __m128i s1, TBpp32* d, const TBpp32* s, int o)
{
    if (kFull && AllAlphaFull(_mm_and_si128(s0, s1))) {
        Store4(d, s0);
        Store4(d + 4, s1);
        return;
    }
    const __m128i d0 = Load4(d), d1 = Load4(d + 4);
    if (AllAlphaFull(_mm_and_si128(d0, d1))) {
        Store4(d, MixByAlpha4<kFull>(d0, s0, o));
        Store4(d + 4, MixByAlpha4<kFull>(d1, s1, o));
        return;
    }
    Over4<kFull>(s0, d, s, o);
    Over4<kFull>(s1, d + 4, s + 4, o);
}

// Mode 23 over a row, sixteen pixels a step so that runs of transparent or
// opaque source pixels pass quickly; kFull is opacity 255.
template <bool kFull>
int OverGroups(const TBpp32* s, TBpp32* d, int count, int o)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i s0 = Load4(s + i), s1 = Load4(s + i + 4), s2 = Load4(s + i + 8), s3 = Load4(s + i + 12);
        const __m128i low = _mm_or_si128(s0, s1), high = _mm_or_si128(s2, s3);
        if (AllAlphaZero(_mm_or_si128(low, high))) continue;
        if (kFull && AllAlphaFull(_mm_and_si128(_mm_and_si128(s0, s1), _mm_and_si128(s2, s3)))) {
            Store4(d + i, s0);
            Store4(d + i + 4, s1);
            Store4(d + i + 8, s2);
            Store4(d + i + 12, s3);
            continue;
        }
        if (!AllAlphaZero(low)) Over8<kFull>(s0, s1, d + i, s + i, o);
        if (!AllAlphaZero(high)) Over8<kFull>(s2, s3, d + i + 8, s + i + 8, o);
    }
    for (; i + 4 <= count; i += 4) {
        const __m128i sv = Load4(s + i);
        if (!AllAlphaZero(sv)) Over4<kFull>(sv, d + i, s + i, o);
    }
    return i;
}

#if VORN_HAVE_AVX2
// Mode 23 over eight pixels at level 4, given which source alphas are 0 and
// 255: onto eight opaque pixels the mix by source alpha (as Over8), else
// the four-pixel form on each half.
template <bool kFull>
VORN_AVX2 inline void OverEight(__m256i sv, unsigned zero, unsigned full, TBpp32* d, const TBpp32* s, int o)
{
    if (zero == kAlphaByteBits8) return;
    if (kFull && full == kAlphaByteBits8) {
        Store8(d, sv);
        return;
    }
    const __m256i dv = Load8(d);
    if (FullAlphaBits8(dv) == kAlphaByteBits8) {
        Store8(d, MixByAlpha8<kFull>(dv, sv, o));
        return;
    }
    Over4<kFull>(_mm256_castsi256_si128(sv), d, s, o);
    Over4<kFull>(_mm256_extracti128_si256(sv, 1), d + 4, s + 4, o);
}

// Mode 23 over a row at level 4, sixteen pixels a step as OverGroups;
// returns the pixels done.
template <bool kFull>
VORN_AVX2 int OverGroupsAvx2(const TBpp32* s, TBpp32* d, int count, int o)
{
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i s0 = Load8(s + i), s1 = Load8(s + i + 8);
        const unsigned z0 = ZeroAlphaBits8(s0), z1 = ZeroAlphaBits8(s1);
        if ((z0 & z1) == kAlphaByteBits8) continue;
        const unsigned f0 = kFull ? FullAlphaBits8(s0) : 0, f1 = kFull ? FullAlphaBits8(s1) : 0;
        OverEight<kFull>(s0, z0, f0, d + i, s + i, o);
        OverEight<kFull>(s1, z1, f1, d + i + 8, s + i + 8, o);
    }
    for (; i + 8 <= count; i += 8) {
        const __m256i sv = Load8(s + i);
        OverEight<kFull>(sv, ZeroAlphaBits8(sv), kFull ? FullAlphaBits8(sv) : 0, d + i, s + i, o);
    }
    return i;
}

// Mix by alpha over a row at level 4; returns the pixels done. At full
// opacity opaque sources are taken whole (the mix at weight 255 is exact),
// each pixel keeping its alpha.
template <bool kFull>
VORN_AVX2 int MixByAlphaGroupsAvx2(const TBpp32* s, TBpp32* d, int count, int o)
{
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const __m256i sv = Load8(s + i);
        const unsigned clear = ZeroAlphaBits8(sv);
        if (clear == kAlphaByteBits8) continue;
        const __m256i dv = Load8(d + i);
        const unsigned full = kFull ? FullAlphaBits8(sv) : 0;
        if (kFull && full == kAlphaByteBits8) {
            Store8(d + i, KeepAlpha8(sv, dv));
        } else if (kFull && (full | clear) == kAlphaByteBits8) {
            // Hard-edged colour: at weight 255 the mix takes the colour
            // whole, at 0 it leaves the pixel, so each pixel is one or the
            // other by its alpha's top bit.
            const __m256 taken = _mm256_blendv_ps(_mm256_castsi256_ps(dv), _mm256_castsi256_ps(KeepAlpha8(sv, dv)),
                                                  _mm256_castsi256_ps(sv));
            Store8(d + i, _mm256_castps_si256(taken));
        } else {
            Store8(d + i, MixByAlpha8<kFull>(dv, sv, o));
        }
    }
    return n;
}

// AddByAlpha4 of eight pixels.
VORN_AVX2 inline __m256i AddByAlpha8(__m256i d, __m256i s, int o)
{
    const __m256i sl = LowLanes8(s), sh = HighLanes8(s);
    __m256i wl, wh;
    AlphaWeights8(sl, sh, o, wl, wh);
    const __m256i add = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sl, wl), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(sh, wh), 8));
    return _mm256_adds_epu8(d, _mm256_andnot_si256(AlphaBits8(), add));
}

// Add by alpha over a row at level 4; returns the pixels done.
VORN_AVX2 int AddByAlphaGroupsAvx2(const TBpp32* s, TBpp32* d, int count, int o)
{
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const __m256i sv = Load8(s + i);
        if (ZeroAlphaBits8(sv) != kAlphaByteBits8) Store8(d + i, AddByAlpha8(Load8(d + i), sv, o));
    }
    return n;
}

// MultiplyByAlpha4 of eight opaque pixels.
VORN_AVX2 inline __m256i MultiplyByAlpha8(__m256i d, __m256i s, int o)
{
    const __m256i dl = LowLanes8(d), dh = HighLanes8(d), sl = LowLanes8(s), sh = HighLanes8(s);
    __m256i wl, wh;
    AlphaWeights8(sl, sh, o, wl, wh);
    const __m256i z = _mm256_setzero_si256(), white = Splat16x16(255);
    __m256i rl = _mm256_srli_epi16(_mm256_mullo_epi16(MixLanes8(white, sl, wl), dl), 8);
    __m256i rh = _mm256_srli_epi16(_mm256_mullo_epi16(MixLanes8(white, sh, wh), dh), 8);
    rl = Select8(_mm256_cmpeq_epi16(wl, z), dl, rl);
    rh = Select8(_mm256_cmpeq_epi16(wh, z), dh, rh);
    const __m256i whiteSources = _mm256_cmpeq_epi32(_mm256_or_si256(s, AlphaBits8()), _mm256_set1_epi32(-1));
    return KeepAlpha8(Select8(whiteSources, d, _mm256_packus_epi16(rl, rh)), d);
}

// Multiply by alpha over a row at level 4, eight opaque destinations at a
// time; other groups go four at a time as GroupsOntoOpaque takes them, with
// `pixel` the rule of one pixel. Returns the pixels done.
template <class Pixel>
VORN_AVX2 int MultiplyByAlphaGroupsAvx2(const TBpp32* s, TBpp32* d, int count, int o, Pixel pixel)
{
    const int n = count & ~7;
    for (int i = 0; i < n; i += 8) {
        const __m256i sv = Load8(s + i);
        if (ZeroAlphaBits8(sv) == kAlphaByteBits8) continue;
        const __m256i dv = Load8(d + i);
        if (FullAlphaBits8(dv) == kAlphaByteBits8)
            Store8(d + i, MultiplyByAlpha8(dv, sv, o));
        else
            GroupsOntoOpaque(
                s + i, d + i, 8, [o](__m128i d4, __m128i s4) { return MultiplyByAlpha4(d4, s4, o); }, pixel);
    }
    return n;
}
#endif

// The pixels a level-4 form of multiply by alpha takes from the start of a
// row, `flatten` as MultiplyByAlphaPixel has it (none below level 4).
int MultiplyByAlphaAvx2(const TBpp32* src, TBpp32* dst, int count, int o, bool flatten)
{
#if VORN_HAVE_AVX2
    if (!UseAvx2Blends()) return 0;
    return MultiplyByAlphaGroupsAvx2(src, dst, count, o,
                                     [o, flatten](TBpp32& d, TBpp32 s) { MultiplyByAlphaPixel(d, s, o, flatten); });
#else
    (void)src, (void)dst, (void)count, (void)o, (void)flatten;
    return 0;
#endif
}

// The pixels a level-4 form of the mode takes from the start of the row
// (none where there is no such form or the processor lacks AVX2).
int Avx2Groups32(int mode, const TBpp32* src, TBpp32* dst, int count, int o)
{
#if VORN_HAVE_AVX2
    if (!UseAvx2Blends()) return 0;
    switch (mode) {
    case kBlitMixByAlpha:
        return o == 255 ? MixByAlphaGroupsAvx2<true>(src, dst, count, o) : MixByAlphaGroupsAvx2<false>(src, dst, count, o);
    case kBlitOver:
        return o == 255 ? OverGroupsAvx2<true>(src, dst, count, o) : OverGroupsAvx2<false>(src, dst, count, o);
    case kBlitAddByAlpha:
        return AddByAlphaGroupsAvx2(src, dst, count, o);
    case kBlitMultiplyByAlpha:
        return MultiplyByAlphaAvx2(src, dst, count, o, true);
    default:
        return 0;
    }
#else
    (void)mode, (void)src, (void)dst, (void)count, (void)o;
    return 0;
#endif
}

#if VORN_HAVE_AVX2
// Mix by alpha at level 4 chosen for a blit (UnitStepRow32): the eight-pixel
// groups, the row's last pixels as one more.
template <bool kFull>
VORN_AVX2 void MixByAlphaRowAvx2(const TBltDesc* desc, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count)
{
    const TBpp32* s = src + srcX;
    TBpp32* d = dst + dstX;
    const int o = desc->opacity;
    const int done = count > 0 ? MixByAlphaGroupsAvx2<kFull>(s, d, count, o) : 0;
    if (done < count)
        LastPixelsAsGroup8(s + done, d + done, count - done,
                           [o](const TBpp32* group, TBpp32* to) { MixByAlphaGroupsAvx2<kFull>(group, to, 8, o); });
}
#endif

// The whole groups of four pixels of a row in the modes that have a
// four-pixel form: the packed modes at every level, the modes built on
// blends with a SIMD form at level 3. Returns the pixels done.
int BlendGroups32(const TBltDesc& desc, const TBpp32* src, TBpp32* dst, int count)
{
    const int o = desc.opacity;
    if (o == 0 && desc.mode >= kBlitMix) return count;
    const int wide = Avx2Groups32(desc.mode, src, dst, count, o);
    // Fewer than eight pixels are left after the eight-pixel form: the
    // four-pixel form takes what it can of them.
    if (wide > 0) return wide + BlendGroups32(desc, src + wide, dst + wide, count - wide);
    const bool simd = UseSimdBlends();
    switch (desc.mode) {
    case kBlitMix: {
        const __m128i w = Splat16(o);
        return EachGroup(src, dst, count, [w](const TBpp32* s, TBpp32* d) { Store4(d, Mix4(Load4(d), Load4(s), w)); });
    }
    case kBlitMultiply: {
        const __m128i q = Splat16(128 * (255 - o));
        return EachGroup(src, dst, count,
                         [q](const TBpp32* s, TBpp32* d) { Store4(d, Multiply4(Load4(d), Load4(s), q)); });
    }
    case kBlitMixByAlpha:
        if (o == 255)
            return EachGroup(src, dst, count, [](const TBpp32* s, TBpp32* d) {
                __m128i sv = Load4(s);
                if (!AllAlphaZero(sv)) Store4(d, MixByAlpha4<true>(Load4(d), sv, 255));
            });
        return EachGroup(src, dst, count, [o](const TBpp32* s, TBpp32* d) {
            __m128i sv = Load4(s);
            if (!AllAlphaZero(sv)) Store4(d, MixByAlpha4(Load4(d), sv, o));
        });
    case kBlitAddByAlpha:
        if (!simd) return 0;
        return EachGroup(src, dst, count, [o](const TBpp32* s, TBpp32* d) {
            __m128i sv = Load4(s);
            if (!AllAlphaZero(sv)) Store4(d, AddByAlpha4(Load4(d), sv, o));
        });
    case kBlitMultiplyByAlpha:
        if (!simd) return 0;
        return GroupsOntoOpaque(
            src, dst, count, [o](__m128i d, __m128i s) { return MultiplyByAlpha4(d, s, o); },
            [o](TBpp32& d, TBpp32 s) { MultiplyByAlphaPixel(d, s, o, true); });
    case kBlitInverse:
        if (!simd) return 0;
        return GroupsOntoOpaque(
            src, dst, count, [o](__m128i d, __m128i s) { return Inverse4(d, s, o); },
            [o](TBpp32& d, TBpp32 s) { InversePixel(d, s, o, true); });
    case kBlitOver:
        if (!simd) return 0;
        return o == 255 ? OverGroups<true>(src, dst, count, o) : OverGroups<false>(src, dst, count, o);
    default:
        return 0;
    }
}

// The whole groups of four pixels of a fill, as BlendGroups32.
int FillGroups32(const TSpanOp32& fill, TBpp32* row, int count)
{
    const TBpp32 c = fill.color;
    const int o = fill.opacity;
    const __m128i cv = _mm_set1_epi32(static_cast<int>(c));
    switch (fill.mode) {
    case kFillMix: {
        const __m128i w = Splat16(o);
        return EachGroup(row, row, count, [cv, w](const TBpp32*, TBpp32* d) { Store4(d, Mix4(Load4(d), cv, w)); });
    }
    case kFillPaint: {
        if (o == 0) return count;
        if (!UseSimdBlends()) return 0;
        // Opaque pixels are mixed by the constant weight o·a_c/255.
        const int w = o * AlphaOf(c) / 255;
        const bool cover = AlphaOf(c) == 255 && o == 255;
        const __m128i wv = Splat16(w);
        return EachGroup(row, row, count, [=](const TBpp32*, TBpp32* d) {
            if (cover) {
                Store4(d, cv);
                return;
            }
            __m128i dv = Load4(d);
            if (AllAlphaFull(dv)) {
                if (w != 0) Store4(d, Mix4(dv, cv, wv));
                return;
            }
            for (int k = 0; k < 4; ++k) PaintRules(d[k], c, U8(o));
        });
    }
    default:
        return 0;
    }
}
// The whole groups of four pixels of a stretched row in multiply by alpha and
// inverse, whose stretched rules differ from the plain ones only in leaving
// a destination that is not opaque unflattened: onto four opaque pixels the
// plain four-pixel forms hold, elsewhere the stretched rule runs pixel by
// pixel. Returns the pixels done.
int StretchedGroupsOntoOpaque(const TBltDesc& desc, const TBpp32* src, TBpp32* dst, int count)
{
    const int o = desc.opacity;
    if (!UseSimdBlends()) return 0;
    switch (desc.mode) {
    case kBlitMultiplyByAlpha: {
        const int wide = MultiplyByAlphaAvx2(src, dst, count, o, false);
        return wide + GroupsOntoOpaque(
                          src + wide, dst + wide, count - wide,
                          [o](__m128i d, __m128i s) { return MultiplyByAlpha4(d, s, o); },
                          [o](TBpp32& d, TBpp32 s) { MultiplyByAlphaPixel(d, s, o, false); });
    }
    case kBlitInverse:
        return GroupsOntoOpaque(
            src, dst, count, [o](__m128i d, __m128i s) { return Inverse4(d, s, o); },
            [o](TBpp32& d, TBpp32 s) { InversePixel(d, s, o, false); });
    default:
        return 0;
    }
}
#else
int StretchedGroupsOntoOpaque(const TBltDesc&, const TBpp32*, TBpp32*, int) { return 0; }
int BlendGroups32(const TBltDesc&, const TBpp32*, TBpp32*, int) { return 0; }
int FillGroups32(const TSpanOp32&, TBpp32*, int) { return 0; }
#endif

}  // namespace

void FillRow32(const TSpanOp32* fill, TBpp32* row, int x, int count)
{
    if (!fill || !row || count <= 0) return;
    TBpp32* p = row + x;
    const int done = FillGroups32(*fill, p, count);
    p += done;
    count -= done;
    const TBpp32 c = fill->color;
    const uint8_t o = fill->opacity;
    switch (fill->mode) {
    case kFillSet:
        for (int i = 0; i < count; ++i) p[i] = c;
        break;
    case kFillMix:
        for (int i = 0; i < count; ++i) p[i] = PackedMix(p[i], c, o);
        break;
    case kFillPaint:
        if (o == 0) break;
        for (int i = 0; i < count; ++i) PaintRules(p[i], c, o);
        break;
    default:
        break;
    }
}

void FillRow32Antialiased(const TSpanOp32* fill, TBpp32* row, int width, double xa, double xb)
{
    TAntialiasedSpan span;
    if (!fill || !row || !MakeAntialiasedSpan(xa, xb, width, span)) return;
    const TBpp32 c = fill->color;
    const int o = fill->opacity;
    if (span.single) {
        BlendOver32(row[span.first], c, U8(span.Weight(span.first, o)));
        return;
    }
    for (int i = span.first; i <= span.last; ++i) MixOrOver(row[i], c, U8(span.Weight(i, o)));
}

void BlendRow32(const TBltDesc* desc, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count)
{
    if (!desc || !src || !dst || count <= 0) return;
    const TBpp32* s = src + srcX;
    TBpp32* d = dst + dstX;
    if (desc->mode == kBlitCopy) {
        std::memmove(d, s, sizeof(TBpp32) * static_cast<size_t>(count));
        return;
    }
    const int done = BlendGroups32(*desc, s, d, count);
    if (done >= count) return;
    RunMode32(*desc, false, [&](auto op) {
        for (int i = done; i < count; ++i) op(d[i], s[i]);
    });
}

void BlendRow32Scaled(const TBltDesc* desc, const TBpp32* src, TBpp32* dst, int dstX, int count,
                      int32_t pos, int32_t step)
{
    if (!desc || !src || !dst || count <= 0) return;
    TBpp32* d = dst + dstX;
    // Mix and add by alpha act alike on stretched and plain rows (a source
    // of alpha 0 adds nothing): the stretched pixels are gathered and
    // blended by the plain row's packed lanes. Multiply by alpha and inverse
    // share the plain rows' groups onto opaque destinations. At a unit step
    // the source run is blended as it stands.
    const int mode = desc->mode;
    const bool plainRule = mode == kBlitMixByAlpha || mode == kBlitAddByAlpha;
    if (plainRule || mode == kBlitMultiplyByAlpha || mode == kBlitInverse) {
        auto blend = [desc, plainRule](const TBpp32* s, TBpp32* out, int n) {
            if (plainRule) {
                BlendRow32(desc, s, 0, out, 0, n);
                return;
            }
            const int done = StretchedGroupsOntoOpaque(*desc, s, out, n);
            RunMode32(*desc, true, [&](auto op) {
                for (int i = done; i < n; ++i) op(out[i], s[i]);
            });
        };
        if (step == kUnitStep) {
            blend(src + (pos >> 16), d, count);
            return;
        }
        using TBuffer = std::array<TBpp32, kGatherPixels>;
        ForGatheredChunks<TBuffer>(
            count, pos, step,
            [src](TBuffer& b, int n, int64_t p, int32_t s) { GatherStepped(src, p, s, n, b.data()); },
            [&blend, d](const TBuffer& b, int first, int n) { blend(b.data(), d + first, n); });
        return;
    }
    RunMode32(*desc, true, [&](auto op) {
        int64_t p = pos;
        for (int i = 0; i < count; ++i, p += step) op(d[i], src[p >> 16]);
    });
}

namespace {

void UnitStepRowScaled32(const TBltDesc* desc, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count)
{
    BlendRow32Scaled(desc, src + srcX, dst, dstX, count, 0, kUnitStep);
}

}  // namespace

TRowBlend32 UnitStepRow32(const TBltDesc& desc)
{
    // Mix by alpha's stretched rule is the plain one (BlendRow32Scaled).
#if VORN_HAVE_AVX2
    if (desc.mode == kBlitMixByAlpha && desc.opacity != 0 && UseAvx2Blends())
        return desc.opacity == 255 ? &MixByAlphaRowAvx2<true> : &MixByAlphaRowAvx2<false>;
#else
    (void)desc;
#endif
    return &UnitStepRowScaled32;
}

}  // namespace vorn
