#pragma once
#include <cstdint>

#include "foundation/pixel.h"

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
void BlendOver32(TBpp32& d, TBpp32 s, uint8_t o);             // straight-alpha over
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

// True when the SIMD forms of the blends are in use (processor level 3 and up).
bool UseSimdBlends();
// True when the row blends take eight pixels a step (processor level 4);
// they give the pixels of the four-pixel forms.
bool UseAvx2Blends();

}  // namespace vorn
