#pragma once
// Small per-pixel rules shared by the row operations: channel mapping, the
// packed 16-bit-lane mixes written out per channel, flattening onto white and
// the straight-alpha paint rules.
#include <cstdint>

#include "foundation/blend_tables.h"
#include "foundation/pixel.h"
#include "foundation/pixel_blend.h"

namespace vorn {

inline uint8_t U8(int v) { return static_cast<uint8_t>(v); }

// a·b/255 from the blend tables, for a and b in 0..255.
inline int MulWeight(int a, int b) { return GetBltTable().mulTable[a * 256 + b]; }

// The colour of c with the alpha byte a.
inline TBpp32 WithAlpha(TBpp32 c, int a) { return (c & 0x00FFFFFFu) | static_cast<TBpp32>(a) << 24; }

// Applies f(d, s) to the B, G and R channels; the destination alpha stays.
template <class F>
inline TBpp32 MapColour(TBpp32 d, TBpp32 s, F f)
{
    TBpp32 out = d & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        int v = f(static_cast<int>((d >> sh) & 0xFF), static_cast<int>((s >> sh) & 0xFF));
        out |= static_cast<TBpp32>(v) << sh;
    }
    return out;
}

// Keeps the colour of `colour` and the alpha byte of `alphaFrom`.
inline TBpp32 WithAlphaOf(TBpp32 colour, TBpp32 alphaFrom)
{
    return (colour & 0x00FFFFFFu) | (alphaFrom & 0xFF000000u);
}

inline bool IsWhiteColour(TBpp32 c) { return (c & 0x00FFFFFFu) == 0x00FFFFFFu; }

// ((w + 1)·s + (255 − w)·d) >> 8 per colour channel, destination alpha kept.
inline TBpp32 PackedMix(TBpp32 d, TBpp32 s, int w)
{
    return MapColour(d, s, [w](int dc, int sc) { return ((255 - w) * dc + (w + 1) * sc) >> 8; });
}

// The packed multiply: s' = s + 2·(((255 − s)·128·(255 − o)) >> 16), then
// (s'·d) >> 8 per colour channel, destination alpha kept.
inline TBpp32 PackedMultiply(TBpp32 d, TBpp32 s, int o)
{
    return MapColour(d, s, [o](int dc, int sc) {
        int faded = sc + 2 * (((255 - sc) * 128 * (255 - o)) >> 16);
        return (faded * dc) >> 8;
    });
}

// A pixel that is not opaque is laid over opaque white and becomes opaque.
inline void FlattenOntoWhite(TBpp32& d)
{
    if (AlphaOf(d) == 255) return;
    TBpp32 white = 0xFFFFFFFFu;
    BlendMixByAlpha32(white, d, 255);
    d = white;
}

// An opaque pixel is mixed by the opacity (the colour's own alpha unused), any
// other is painted over. The mix of one pixel is taken inline in its plain
// form, which every processor level gives alike.
inline void MixOrOver(TBpp32& d, TBpp32 c, uint8_t o)
{
    if (AlphaOf(d) == 255)
        d = PackedMix(d, c, o);
    else
        BlendOver32(d, c, o);
}

// The straight-alpha paint rules of a colour c at opacity o (o ≠ 0).
inline void PaintRules(TBpp32& d, TBpp32 c, uint8_t o)
{
    if (AlphaOf(c) == 255 && o == 255) {
        d = c;
    } else if (AlphaOf(d) == 0) {
        d = o == 255 ? c : WithAlpha(c, o * AlphaOf(c) / 255);
    } else if (AlphaOf(d) == 255) {
        BlendMixByAlpha32(d, c, o);
    } else {
        BlendOver32(d, c, o);
    }
}

// d + (255 − 2d)·k / 255 per colour channel (the inverse blend), alpha kept.
inline TBpp32 InvertTowards(TBpp32 d, const int k[3])
{
    TBpp32 out = d & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        int dc = static_cast<int>((d >> (8 * i)) & 0xFF);
        out |= static_cast<TBpp32>(dc + (255 - 2 * dc) * k[i] / 255) << (8 * i);
    }
    return out;
}

}  // namespace vorn
