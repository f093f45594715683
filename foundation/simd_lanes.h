#pragma once
// Helpers for the packed 16-bit-lane arithmetic of the blends: a 32-bit pixel
// widened to four 16-bit lanes B, G, R, A, multiplied by lane-table entries
// and packed back with unsigned saturation. SSE2 is part of every x86-64
// processor; elsewhere the callers use their scalar forms.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#define VORN_HAVE_SSE2 1
#include <emmintrin.h>
#else
#define VORN_HAVE_SSE2 0
#endif

// The eight-pixel forms are compiled for AVX2 function by function, so that
// the program still runs on every x86-64 processor; they are called only at
// processor level 4.
#if VORN_HAVE_SSE2 && (defined(__GNUC__) || defined(__clang__))
#define VORN_HAVE_AVX2 1
#define VORN_AVX2 __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define VORN_HAVE_AVX2 0
#endif

#include "foundation/pixel.h"

namespace vorn {

#if VORN_HAVE_SSE2
// Single pixels.
inline __m128i Widen(TBpp32 p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128()); }
inline TBpp32 Narrow(__m128i v) { return static_cast<TBpp32>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }
inline __m128i LaneEntry(uint64_t e) { return _mm_cvtsi64_si128(static_cast<long long>(e)); }
inline __m128i Splat16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }

// Four pixels at a time.
inline __m128i Load4(const TBpp32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(TBpp32* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i AlphaBits() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }
// Bytes 3, 7, 11 and 15 of a byte mask: the alpha bytes of four pixels.
constexpr int kAlphaByteBits = 0x8888;
inline bool AllAlphaZero(__m128i v)
{
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) & kAlphaByteBits) == kAlphaByteBits;
}
inline bool AllAlphaFull(__m128i v)
{
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi32(-1))) & kAlphaByteBits) == kAlphaByteBits;
}
// The colour of `colour` with the alpha bytes of `alphaFrom`.
inline __m128i KeepAlpha4(__m128i colour, __m128i alphaFrom)
{
    return _mm_or_si128(_mm_andnot_si128(AlphaBits(), colour), _mm_and_si128(alphaFrom, AlphaBits()));
}
inline __m128i LowLanes(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i HighLanes(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
// Each pixel's alpha lane copied into its four lanes.
inline __m128i AlphaLanes(__m128i lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF); }
// x / 255 truncated, exact for 16-bit lanes up to 65534.
inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, Splat16(1)), _mm_srli_epi16(x, 8)), 8);
}
// ((255 − w)·d + (w + 1)·s) >> 8 per lane.
inline __m128i MixLanes(__m128i d, __m128i s, __m128i w)
{
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(Splat16(255), w)),
                              _mm_mullo_epi16(s, _mm_add_epi16(w, Splat16(1))));
    return _mm_srli_epi16(t, 8);
}
// The weight lanes of MixOrKeepLanes for the weights w = o·a/255 of the
// alphas a of four pixels (pixels 0 and 1 in yl, 2 and 3 in yh): 2·(w + 1) in
// a pixel's colour lanes, but 0 where w is 0 and in the alpha lane, so that
// those stay.
inline void MixOrKeepAlphaWeights(__m128i s, int o, __m128i& yl, __m128i& yh)
{
    __m128i w = _mm_srli_epi32(s, 24);  // each alpha in its pixel's low lane, 0 in the high one
    if (o != 255) w = Div255(_mm_mullo_epi16(w, Splat16(o)));
    const __m128i y = _mm_slli_epi16(_mm_add_epi16(w, _mm_min_epi16(w, Splat16(1))), 1);
    constexpr int kPick = _MM_SHUFFLE(1, 0, 0, 0);  // lanes 0, 0, 0 and the zero lane 1
    yl = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpacklo_epi32(y, y), kPick), kPick);
    yh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_unpackhi_epi32(y, y), kPick), kPick);
}
// ((255 − w)·d + (w + 1)·s) >> 8 written as d + floor((w + 1)·(s − d)/256),
// one signed high multiply: (s − d)·128 times 2·(w + 1) from MixOrKeepAlphaWeights.
// A lane whose weight lane is 0 keeps d.
inline __m128i MixOrKeepLanes(__m128i d, __m128i s, __m128i y)
{
    return _mm_add_epi16(d, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s, d), 7), y));
}
// a where the mask lanes are set, else b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// The weight lanes o·a/255 of each pixel's alpha a.
inline void AlphaWeights(__m128i sl, __m128i sh, int o, __m128i& wl, __m128i& wh)
{
    wl = AlphaLanes(sl);
    wh = AlphaLanes(sh);
    if (o == 255) return;
    const __m128i ov = Splat16(o);
    wl = Div255(_mm_mullo_epi16(wl, ov));
    wh = Div255(_mm_mullo_epi16(wh, ov));
}

// Mixed by a constant weight, destination alpha kept.
inline __m128i Mix4(__m128i d, __m128i s, __m128i w)
{
    __m128i r = _mm_packus_epi16(MixLanes(LowLanes(d), LowLanes(s), w), MixLanes(HighLanes(d), HighLanes(s), w));
    return KeepAlpha4(r, d);
}

// Mixed by o·a_s/255, unchanged where that weight is 0, destination alpha
// kept. At opacity 255 (kFull) the weight is the source alpha itself.
template <bool kFull = false>
inline __m128i MixByAlpha4(__m128i d, __m128i s, int o)
{
    __m128i yl, yh;
    MixOrKeepAlphaWeights(s, kFull ? 255 : o, yl, yh);
    return _mm_packus_epi16(MixOrKeepLanes(LowLanes(d), LowLanes(s), yl),
                            MixOrKeepLanes(HighLanes(d), HighLanes(s), yh));
}
#endif

#if VORN_HAVE_AVX2
// Eight pixels at a time: the lanes of the four-pixel forms above, each
// 128-bit half of a register holding four pixels as one of those does.
VORN_AVX2 inline __m256i Load8(const TBpp32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VORN_AVX2 inline void Store8(TBpp32* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
VORN_AVX2 inline __m256i Splat16x16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
// The alpha bytes of eight pixels that are 0, and that are 255, as bits of a
// byte mask: kAlphaByteBits8 where all eight are.
constexpr unsigned kAlphaByteBits8 = 0x88888888u;
VORN_AVX2 inline unsigned ZeroAlphaBits8(__m256i v)
{
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()))) &
           kAlphaByteBits8;
}
VORN_AVX2 inline unsigned FullAlphaBits8(__m256i v)
{
    return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi32(-1)))) &
           kAlphaByteBits8;
}
VORN_AVX2 inline __m256i AlphaBits8() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }
// The colour of `colour` with the alpha bytes of `alphaFrom`.
VORN_AVX2 inline __m256i KeepAlpha8(__m256i colour, __m256i alphaFrom)
{
    return _mm256_or_si256(_mm256_andnot_si256(AlphaBits8(), colour), _mm256_and_si256(alphaFrom, AlphaBits8()));
}
// a where the mask lanes are set, else b.
VORN_AVX2 inline __m256i Select8(__m256i mask, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, mask); }
VORN_AVX2 inline __m256i LowLanes8(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
VORN_AVX2 inline __m256i HighLanes8(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
VORN_AVX2 inline __m256i Div255x16(__m256i x)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, Splat16x16(1)), _mm256_srli_epi16(x, 8)), 8);
}
// The weight lanes of MixOrKeepLanes8 from the alphas of eight pixels, as
// MixOrKeepAlphaWeights: each alpha byte is spread straight into its
// pixel's colour lanes, the alpha lanes left 0.
// MixOrKeepAlphaWeights8 from the weights already spread: wl and wh hold
// them in the colour lanes of LowLanes8 and HighLanes8, 0 in the alpha lanes.
VORN_AVX2 inline void MixOrKeepSpreadWeights8(__m256i wl, __m256i wh, int o, __m256i& yl, __m256i& yh)
{
    if (o != 255) {
        const __m256i ov = Splat16x16(o);
        wl = Div255x16(_mm256_mullo_epi16(wl, ov));
        wh = Div255x16(_mm256_mullo_epi16(wh, ov));
    }
    const __m256i one = Splat16x16(1);
    yl = _mm256_slli_epi16(_mm256_add_epi16(wl, _mm256_min_epi16(wl, one)), 1);
    yh = _mm256_slli_epi16(_mm256_add_epi16(wh, _mm256_min_epi16(wh, one)), 1);
}
VORN_AVX2 inline void MixOrKeepAlphaWeights8(__m256i s, int o, __m256i& yl, __m256i& yh)
{
    const __m256i spreadLow = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1,  //
                                               3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    const __m256i spreadHigh = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1,  //
                                                11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
    MixOrKeepSpreadWeights8(_mm256_shuffle_epi8(s, spreadLow), _mm256_shuffle_epi8(s, spreadHigh), o, yl, yh);
}
VORN_AVX2 inline __m256i MixOrKeepLanes8(__m256i d, __m256i s, __m256i y)
{
    return _mm256_add_epi16(d, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(s, d), 7), y));
}
// AlphaLanes, MixLanes and AlphaWeights of eight pixels.
VORN_AVX2 inline __m256i AlphaLanes8(__m256i lanes)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
}
VORN_AVX2 inline __m256i MixLanes8(__m256i d, __m256i s, __m256i w)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(Splat16x16(255), w)),
                                       _mm256_mullo_epi16(s, _mm256_add_epi16(w, Splat16x16(1))));
    return _mm256_srli_epi16(t, 8);
}
VORN_AVX2 inline void AlphaWeights8(__m256i sl, __m256i sh, int o, __m256i& wl, __m256i& wh)
{
    wl = AlphaLanes8(sl);
    wh = AlphaLanes8(sh);
    if (o == 255) return;
    const __m256i ov = Splat16x16(o);
    wl = Div255x16(_mm256_mullo_epi16(wl, ov));
    wh = Div255x16(_mm256_mullo_epi16(wh, ov));
}
// MixByAlpha4 of eight pixels.
template <bool kFull = false>
VORN_AVX2 inline __m256i MixByAlpha8(__m256i d, __m256i s, int o)
{
    __m256i yl, yh;
    MixOrKeepAlphaWeights8(s, kFull ? 255 : o, yl, yh);
    return _mm256_packus_epi16(MixOrKeepLanes8(LowLanes8(d), LowLanes8(s), yl),
                               MixOrKeepLanes8(HighLanes8(d), HighLanes8(s), yh));
}
// Lanes 0 .. count - 1 of a row's last pixels into `to`, the others empty.
VORN_AVX2 inline void LoadLast8(const TBpp32* s, int, __m256i lanes, TBpp32* to)
{
    Store8(to, _mm256_maskload_epi32(reinterpret_cast<const int*>(s), lanes));
}
VORN_AVX2 inline void LoadLast8(const uint8_t* s, int count, __m256i, uint8_t* to)
{
    uint64_t bytes = 0;
    for (int i = count - 1; i >= 0; --i) bytes = bytes << 8 | s[i];
    std::memcpy(to, &bytes, sizeof(bytes));
}
// The last `count` (under eight) pixels of a row through an eight-pixel
// form, groups(source, destination), that takes each pixel alone: they are
// blended as a group padded with empty source, the padding left unwritten.
// A short row's last pixels are most of a small redraw's; taken one at a
// time they cost more than the group.
template <class TSourcePixel, class TGroups>
VORN_AVX2 inline void LastPixelsAsGroup8(const TSourcePixel* s, TBpp32* d, int count, TGroups groups)
{
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    alignas(32) TSourcePixel source[8];
    alignas(32) TBpp32 destination[8];
    LoadLast8(s, count, lanes, source);
    Store8(destination, _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes));
    groups(source, destination);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, Load8(destination));
}
#endif

}  // namespace vorn
