#include "foundation/row_ops32.h"

#include <cmath>
#include <cstring>

#include "foundation/antialiased_span.h"
#include "foundation/blend_tables.h"
#include "foundation/pixel_blend.h"
#include "foundation/pixel_rules.h"

namespace vorn {

namespace {

inline int MulWeight(int a, int b) { return GetBltTable().mulTable[a * 256 + b]; }

// The inverse blend of a source pixel at opacity o (the caller has tested
// that the source alpha is not 0).
inline void InversePixel(TBpp32& d, TBpp32 s, int o)
{
    int as = AlphaOf(s);
    int k[3];
    bool full = as == 255 && o == 255;
    int w = (((as + 1) * o) >> 8) + 1;
    for (int i = 0; i < 3; ++i) {
        int inv = 255 - static_cast<int>((s >> (8 * i)) & 0xFF);
        k[i] = full ? inv : (inv * w) >> 8;
    }
    d = InvertTowards(d, k);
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
            loop([o](TBpp32& d, TBpp32 s) {
                TBpp32 out = s & 0xFF000000u;
                for (int sh = 0; sh < 24; sh += 8) {
                    int sc = (s >> sh) & 0xFF, dc = (d >> sh) & 0xFF;
                    out |= static_cast<TBpp32>(sc + 2 * (((dc - sc) * 128 * (255 - o)) >> 16)) << sh;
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
        loop([o, scaled](TBpp32& d, TBpp32 s) {
            if (AlphaOf(s) == 0) return;
            if (!scaled) FlattenOntoWhite(d);
            BlendMultiplyByAlpha32(d, s, o);
        });
        break;
    case kBlitAddByAlpha:
        loop([o, scaled](TBpp32& d, TBpp32 s) {
            if (scaled ? AlphaOf(s) != 0 : s != 0) BlendAddByAlpha32(d, s, o);
        });
        break;
    case kBlitInverse:
        loop([o, scaled](TBpp32& d, TBpp32 s) {
            if (AlphaOf(s) == 0) return;
            if (!scaled) FlattenOntoWhite(d);
            InversePixel(d, s, o);
        });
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

}  // namespace

void FillRow32(const TSpanOp32* fill, TBpp32* row, int x, int count)
{
    if (!fill || !row || count <= 0) return;
    TBpp32* p = row + x;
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
        BlendOver32(row[span.first], c, static_cast<uint8_t>(span.Weight(span.first, o)));
        return;
    }
    for (int i = span.first; i <= span.last; ++i) {
        uint8_t w = static_cast<uint8_t>(span.Weight(i, o));
        if (AlphaOf(row[i]) == 255)
            BlendMix32(row[i], c, w);
        else
            BlendOver32(row[i], c, w);
    }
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
    RunMode32(*desc, false, [&](auto op) {
        for (int i = 0; i < count; ++i) op(d[i], s[i]);
    });
}

void BlendRow32Scaled(const TBltDesc* desc, const TBpp32* src, TBpp32* dst, int dstX, int count,
                      int32_t pos, int32_t step)
{
    if (!desc || !src || !dst || count <= 0) return;
    TBpp32* d = dst + dstX;
    RunMode32(*desc, true, [&](auto op) {
        int64_t p = pos;
        for (int i = 0; i < count; ++i, p += step) op(d[i], src[p >> 16]);
    });
}

}  // namespace vorn
