#pragma once
#include <cstdint>

#include "foundation/pixel.h"
#include "foundation/simd_lanes.h"

namespace vorn {

// Per-pixel blends. The 32-bit ones take the destination pixel, the source
// pixel and an opacity 0..255 and change the destination in place; "alpha
// unchanged" means the destination's alpha byte stays as it was. The blends
// that have a SIMD form pick it on every call when the processor level is 3
// and use the scalar form below; the two may differ by a step where the
// scalar form divides by 255 and the SIMD form shifts by 8.

void BlendMix32(TBpp32& d, TBpp32 s, uint8_t o);              // scalar, SIMD
void BlendAdd32(TBpp32& d, TBpp32 s, uint8_t o);              // scalar, SIMD
void BlendSub32(TBpp32& d, TBpp32 s, uint8_t o);              // scalar, SIMD
void BlendMultiply32(TBpp32& d, TBpp32 s, uint8_t o);         // scalar, SIMD
void BlendMixByAlpha32(TBpp32& d, TBpp32 s, uint8_t o);       // scalar, SIMD
void BlendAddByAlpha32(TBpp32& d, TBpp32 s, uint8_t o);       // scalar, SIMD
void BlendMultiplyByAlpha32(TBpp32& d, TBpp32 s, uint8_t o);  // scalar, SIMD
void BlendMixExact32(TBpp32& d, TBpp32 s, uint8_t o);
void BlendMixByAlphaScalar32(TBpp32& d, TBpp32 s, uint8_t o);

// 2 × 2 means of the pixels p[0], p[1], p[n], p[n + 1] (n is the row stride
// in pixels): weighted by alpha, and plain with alpha 255. The weighted mean
// of four equal pixels is taken inline, since it is most of a painted page
// and of every mip level reduced from it.
TBpp32 Average2x2AlphaMixed32(const TBpp32* p, int n);
inline TBpp32 Average2x2Alpha32(const TBpp32* p, int n)
{
    if (p[0] == p[1] && p[0] == p[n] && p[0] == p[n + 1]) return AlphaOf(p[0]) ? p[0] : 0;
    return Average2x2AlphaMixed32(p, n);
}
TBpp32 Average2x2_32(const TBpp32* p, int n);
// Average2x2Alpha32 of the blocks at p + 2j for j = 0 .. count - 1, into
// out[j]; pairs of blocks of opaque pixels, most of a painted page, are
// averaged together at the SIMD levels.
void Average2x2AlphaRow32(const TBpp32* p, int n, int count, TBpp32* out);

// 8-bit blends. BlendMix8: (o·s + (255 − o)·d)/255, which stores s at
// o = 255 and keeps d at o = 0; it also returns the stored value.
inline uint8_t BlendMix8(uint8_t& d, uint8_t s, uint8_t o)
{
    d = static_cast<uint8_t>((o * s + (255 - o) * d) / 255);
    return d;
}
void BlendAdd8(uint8_t& d, uint8_t s, uint8_t o);
void BlendSub8(uint8_t& d, uint8_t s, uint8_t o);
inline uint8_t Average2x2_8(const uint8_t* p, int n)
{
    return static_cast<uint8_t>((p[0] + p[1] + p[n] + p[n + 1]) >> 2);
}

// Straight-alpha over, inline: the colour dab's rim and every paint rule
// call it pixel by pixel.
inline void BlendOver32(TBpp32& d, TBpp32 s, uint8_t o)
{
    int sa = AlphaOf(s) * o;
    // What the formula gives at the two ends, without its divisions: a clear
    // source leaves the pixel, an opaque one at full opacity replaces it.
    if (sa == 0) return;
    if (sa == 255 * 255) {
        d = s;
        return;
    }
    int da = AlphaOf(d) * 255;
    int a = sa + da - (sa / 255) * (da / 255);
    if (a == 0) return;
    int k = (da / 255) * ((65025 - sa) / 255);
    TBpp32 out = static_cast<TBpp32>(a / 255) << 24;
#if VORN_HAVE_SSE2
    // The three quotients (dc·k + sc·sa) / a by one float division. Since
    // k + sa <= a, each numerator is at most 255·a < 2^24, so products and
    // sums are exact in float; a quotient below 256 is rounded within 2^-17,
    // less than the 1/a >= 1/65025 by which a quotient that is not whole
    // stays below the next whole number: truncation gives the integer
    // quotient.
    const __m128i z = _mm_setzero_si128();
    const __m128 dv = _mm_cvtepi32_ps(_mm_unpacklo_epi16(Widen(d), z));
    const __m128 sv = _mm_cvtepi32_ps(_mm_unpacklo_epi16(Widen(s), z));
    const __m128 num = _mm_add_ps(_mm_mul_ps(dv, _mm_set1_ps(static_cast<float>(k))),
                                  _mm_mul_ps(sv, _mm_set1_ps(static_cast<float>(sa))));
    const __m128i q = _mm_cvttps_epi32(_mm_div_ps(num, _mm_set1_ps(static_cast<float>(a))));
    out |= Narrow(_mm_packs_epi32(q, q)) & 0x00FFFFFFu;
#else
    for (int sh = 0; sh < 24; sh += 8) {
        int dc = (d >> sh) & 0xFF, sc = (s >> sh) & 0xFF;
        out |= static_cast<TBpp32>((dc * k + sc * sa) / a) << sh;
    }
#endif
    d = out;
}

// True when the SIMD forms of the blends are in use (processor level 3 and up).
bool UseSimdBlends();
// True when the row blends take eight pixels a step (processor level 4);
// they give the pixels of the four-pixel forms.
bool UseAvx2Blends();

}  // namespace vorn
