/*
 * Paints, fills, scales down, tests and blits images held as one run of 32-bit pixels, row after
 * row without gaps. Single-pixel methods rely on GetPixelAddress for the bounds check, so they
 * ignore positions outside. Line and rectangle methods check or clip once and then write through
 * row pointers, handing runs to the row routines with a TSpanOp32 that carries mode, opacity and
 * colour. Unscaled copies and blends all end in BlendImage32 and stretched ones in
 * BlendImage32Scaled, where a default TBltDesc serves as the plain copy.
 */
#include "foundation/image32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/antialiased_span.h"
#include "foundation/image_blit.h"
#include "foundation/numeric.h"
#include "foundation/pixel_blend.h"
#include "foundation/pixel_rules.h"
#include "foundation/row_ops32.h"
#include "foundation/scaled_blit.h"

namespace vorn {

// Callers take a row's start as (0, y) and step down by adding width, which holds only while rows
// have no padding. The casts come before the product so that it is formed in size_t.
TBpp32* CImage32::GetPixelAddress(int32_t x, int32_t y) const
{
    if (!pixels || !Inside(x, y)) return nullptr;
    return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

void CImage32::SetPixel(int32_t x, int32_t y, TBpp32 colour)
{
    if (TBpp32* p = GetPixelAddress(x, y)) *p = colour;
}

TBpp32 CImage32::GetPixel(int32_t x, int32_t y) const
{
    const TBpp32* p = GetPixelAddress(x, y);
    return p ? *p : 0;
}

TBpp32 CImage32::Average2x2(int32_t x, int32_t y) const
{
    const TBpp32* p = GetPixelAddress(x, y);
    // All four pixels must exist, so the last column and the last row give 0 and not a partial
    // mean.
    if (!p || !Inside(x + 1, y + 1)) return 0;
    return Average2x2Alpha32(p, width);
}

void CImage32::MixPixel(int32_t x, int32_t y, TBpp32 colour, int opacity)
{
    if (TBpp32* p = GetPixelAddress(x, y)) BlendMix32(*p, colour, U8(opacity));
}

void CImage32::MixPixelByAlpha(int32_t x, int32_t y, TBpp32 colour, int opacity)
{
    if (TBpp32* p = GetPixelAddress(x, y)) BlendMixByAlpha32(*p, colour, U8(opacity));
}

void CImage32::AddPixel(int32_t x, int32_t y, TBpp32 colour, int opacity)
{
    if (TBpp32* p = GetPixelAddress(x, y)) BlendAdd32(*p, colour, U8(opacity));
}

// The order of the cases matters: a transparent pixel is settled first because it has no colour to
// mix with, then full cover is a plain store, and only the remaining pixels are blended, by a rule
// chosen from their own alpha.
void PaintPixelWord(TBpp32& pixel, TBpp32 colour, uint8_t opacity)
{
    if (AlphaOf(pixel) == 0) {
        // The colour's alpha is scaled by the opacity: alpha 200 at opacity 127 gives 200 · 128 >>
        // 8 = 100.
        pixel = opacity == 255 ? colour : WithAlpha(colour, (AlphaOf(colour) * (opacity + 1)) >> 8);
    } else if (AlphaOf(colour) == 255 && opacity == 255) {
        pixel = colour;
    } else if (AlphaOf(pixel) == 255) {
        BlendMixByAlpha32(pixel, colour, opacity);
    } else {
        BlendOver32(pixel, colour, opacity);
    }
}

void CImage32::PaintPixel(int32_t x, int32_t y, TBpp32 colour, int opacity)
{
    if (TBpp32* p = GetPixelAddress(x, y)) PaintPixelWord(*p, colour, U8(opacity));
}

// Both ends are inclusive. False means that there are no pixels, that the row is outside, or that
// ClampLineEnds refused the ends.
bool CImage32::PaintHLine(int32_t x1, int32_t x2, int32_t y, TBpp32 colour, int opacity)
{
    if (!pixels || !Inside(0, y) || !ClampLineEnds(x1, x2, width)) return false;
    TBpp32* row = GetPixelAddress(0, y);
    // Each pixel is mixed or painted over as MixOrOver does it; the runs of
    // opaque pixels, nearly every pixel of a view, go to the row mix.
    TSpanOp32 mix;
    mix.mode = kFillMix;
    mix.opacity = U8(opacity);
    mix.color = colour;
    for (int32_t x = x1; x <= x2;) {
        if (AlphaOf(row[x]) != 255) {
            BlendOver32(row[x], colour, U8(opacity));
            ++x;
            continue;
        }
        // The run starts with the pixel just found opaque, so it is never empty and x always
        // advances. Alphas 255, 255, 128, 255 become a row mix of two, one BlendOver32 and a row
        // mix of one.
        int32_t end = x + 1;
        while (end <= x2 && AlphaOf(row[end]) == 255) ++end;
        FillRow32(&mix, row, x, end - x);
        x = end;
    }
    return true;
}

bool CImage32::PaintVLine(int32_t x, int32_t y1, int32_t y2, TBpp32 colour, int opacity)
{
    if (!pixels || !Inside(x, 0) || !ClampLineEnds(y1, y2, height)) return false;
    TBpp32* p = GetPixelAddress(x, y1);
    for (int32_t y = y1; y <= y2; ++y, p += width) MixOrOver(*p, colour, U8(opacity));
    return true;
}

// The fractional ends go unclipped to the row routine together with the width; the result tells
// only that the row exists, not that a pixel was painted.
bool CImage32::PaintHLineAntialiased(double xa, double xb, int32_t y, TBpp32 colour, int opacity)
{
    if (!pixels || !Inside(0, y)) return false;
    TSpanOp32 fill;
    fill.opacity = U8(opacity);
    fill.color = colour;
    FillRow32Antialiased(&fill, GetPixelAddress(0, y), width, xa, xb);
    return true;
}

bool CImage32::PaintVLineAntialiased(int32_t x, double ya, double yb, TBpp32 colour, int opacity)
{
    TAntialiasedSpan span;
    if (!pixels || !Inside(x, 0) || !MakeAntialiasedSpan(ya, yb, height, span)) return false;
    // Weight turns the opacity into the share for each row, so a partly covered end row is painted
    // fainter.
    for (int32_t y = span.first; y <= span.last; ++y) PaintPixel(x, y, colour, span.Weight(y, opacity));
    return true;
}

void CImage32::Fill(TBpp32 colour)
{
    if (pixels) std::fill(pixels, pixels + BufferBytes() / sizeof(TBpp32), colour);
}

bool CImage32::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour)
{
    // Only the colour is set; mode and opacity stay at the defaults of TSpanOp32, so changing
    // those defaults changes this fill.
    TSpanOp32 fill;
    fill.color = colour;
    return SpanFillRect(fill, x, y, w, h);
}

bool CImage32::BlendFillRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour, int opacity)
{
    TSpanOp32 fill;
    fill.mode = kFillMix;
    fill.opacity = U8(opacity);
    fill.color = colour;
    return SpanFillRect(fill, x, y, w, h);
}

bool CImage32::SpanFillRect(const TSpanOp32& fill, int32_t x, int32_t y, int32_t w, int32_t h)
{
    NRECT r(x, y, w, h);
    // Clipping has to come before the loop, which uses the row addresses without testing them for
    // null.
    if (!pixels || !ClipRectToSize(Size(), r)) return false;
    for (int32_t row = r.y; row < r.y + r.height; ++row) FillRow32(&fill, GetPixelAddress(0, row), r.x, r.width);
    return true;
}

bool CImage32::FillCheckerRect(int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 first, TBpp32 second,
                               int period, int offsetX, int offsetY)
{
    NRECT r(x, y, w, h);
    if (!pixels || period <= 0 || !ClipRectToSize(Size(), r)) return false;
    // The mask acts as a remainder only when period is a power of two. It also holds for negative
    // values: -3 & 7 is 5.
    const int mask = period - 1, half = period / 2;
    const int ox = PositiveMod(offsetX, static_cast<unsigned>(period));
    const int oy = PositiveMod(offsetY, static_cast<unsigned>(period));
    // The two kinds of row are made once and copied.
    std::vector<TBpp32> rows[2];
    for (int parity = 0; parity < 2; ++parity) {
        rows[parity].resize(static_cast<size_t>(r.width));
        for (int32_t i = 0; i < r.width; ++i) {
            // With period 8 and no offsets, columns 0 to 3 have q = 1 and rows 0 to 3 have
            // rowParity 1; the sum 2 is even, so the square at the origin takes `first` and the
            // one beside it `second`.
            const int q = ((r.x + i - ox) & mask) < half ? 1 : 0;
            rows[parity][static_cast<size_t>(i)] = ((parity + q) & 1) ? second : first;
        }
    }
    for (int32_t yy = r.y; yy < r.y + r.height; ++yy) {
        const int rowParity = ((yy - oy) & mask) < half ? 1 : 0;
        std::memcpy(GetPixelAddress(r.x, yy), rows[rowParity].data(), sizeof(TBpp32) * static_cast<size_t>(r.width));
    }
    return true;
}

bool CImage32::StretchFrom(const CImage32& source)
{
    return BlendImage32Scaled(*this, TBltDesc(), 0, 0, width, height, source);
}

// This image keeps its size and SetPixel drops what does not fit. An odd last row or column of the
// source is not read: a 5 × 5 source yields 2 × 2 pixels.
void CImage32::HalveFrom(const CImage32& source)
{
    if (!source.pixels) return;
    for (int32_t i = 0; i + 1 < source.height; i += 2)
        for (int32_t j = 0; j + 1 < source.width; j += 2)
            SetPixel(j / 2, i / 2, Average2x2_32(source.GetPixelAddress(j, i), source.width));
}

void CImage32::QuarterFrom(const CImage32& source)
{
    if (!source.pixels) return;
    const int n = source.width;
    for (int32_t i = 0; i + 3 < source.height; i += 4)
        for (int32_t j = 0; j + 3 < source.width; j += 4) {
            const TBpp32* p = source.GetPixelAddress(j, i);
            const TBpp32 block[4] = {Average2x2_32(p, n), Average2x2_32(p + 2, n),
                                     Average2x2_32(p + 2 * static_cast<size_t>(n), n),
                                     Average2x2_32(p + 2 * static_cast<size_t>(n) + 2, n)};
            // The four means form a 2 × 2 image of their own, hence the row length 2; the result
            // is a mean of rounded means.
            SetPixel(j / 4, i / 4, Average2x2_32(block, 2));
        }
}

bool CImage32::ApplyPixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int op, TBpp32 colour)
{
    NRECT r(x, y, w, h);
    if (!pixels || !ClipRectToSize(Size(), r)) return false;
    // An operation outside the range changes nothing yet returns true; false is kept for missing
    // pixels or an empty clip.
    if (op < kPixelOpAnd || op > kPixelOpInkAsAlpha) return true;
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        TBpp32* p = GetPixelAddress(r.x, row);
        for (int32_t i = 0; i < r.width; ++i) {
            switch (op) {
            case kPixelOpAnd: p[i] &= colour; break;
            case kPixelOpOr: p[i] |= colour; break;
            case kPixelOpXor: p[i] ^= colour; break;
            case kPixelOpNot: p[i] = ~p[i]; break;
            case kPixelOpOver: {
                // The roles are swapped: the blend starts from `colour` and lays the pixel over
                // it, so the colour ends up behind the picture.
                TBpp32 t = colour;
                BlendMixByAlphaScalar32(t, p[i], 255);
                p[i] = t;
                break;
            }
            default: {
                // Dark pixels become opaque and white ones transparent, the pixel's own alpha
                // scaling the result: luminance 55 at alpha 127 gives 200 · 128 >> 8 = 100. The
                // alpha of `colour` is replaced.
                p[i] = WithAlpha(colour, ((255 - RgbLuminance(p[i])) * (AlphaOf(p[i]) + 1)) >> 8);
                break;
            }
            }
        }
    }
    return true;
}

bool CImage32::IsAll(TBpp32 colour) const
{
    if (!pixels) return true;
    const TBpp32* begin = pixels;
    return std::all_of(begin, begin + BufferBytes() / sizeof(TBpp32), [colour](TBpp32 p) { return p == colour; });
}

bool CImage32::IsUniform(TBpp32& colour) const
{
    // `colour` receives the first pixel even when the answer is false, and 0 when there are no
    // pixels.
    colour = GetPixel(0, 0);
    return IsAll(colour);
}

// Looser than IsAll(0), since colour bits left under a zero alpha do not count.
bool CImage32::IsTransparent() const
{
    if (!pixels) return true;
    const TBpp32* begin = pixels;
    return std::all_of(begin, begin + BufferBytes() / sizeof(TBpp32), [](TBpp32 p) { return AlphaOf(p) == 0; });
}

// Only the answer whether anything of the rectangle remains is returned; the clipped rectangle
// itself is dropped.
bool CImage32::ClipRect(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    NRECT r(x, y, w, h);
    return ClipRectToSize(Size(), r);
}

bool CImage32::CopyFrom(const CImage32& source)
{
    // Create must come first, as the copy writes only into the size it finds; if it fails, nothing
    // is copied.
    return Create(source.width, source.height) && CopyImage32At(*this, 0, 0, source);
}

bool BlendImage32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage32& src, int32_t sx,
                  int32_t sy, int32_t w, int32_t h)
{
    return BlitRows(dst, dx, dy, src, sx, sy, w, h, [&desc](const TBpp32* s, int x, TBpp32* d, int tx, int n) {
        BlendRow32(&desc, s, x, d, tx, n);
    });
}

bool BlendImage32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage32& src)
{
    return BlendImage32(dst, desc, dx, dy, src, 0, 0, src.width, src.height);
}

bool CopyImage32Rect(CImage32& dst, int32_t dx, int32_t dy, const CImage32& src, int32_t sx, int32_t sy,
                     int32_t w, int32_t h)
{
    return BlendImage32(dst, TBltDesc(), dx, dy, src, sx, sy, w, h);
}

bool CopyImage32At(CImage32& dst, int32_t dx, int32_t dy, const CImage32& src)
{
    return CopyImage32Rect(dst, dx, dy, src, 0, 0, src.width, src.height);
}

bool BlendImage32Scaled(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                        const CImage32& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh)
{
    TScaledBlitPlan plan;
    if (!dst.pixels || !src.pixels ||
        !PlanScaledBlit(desc, src.Size(), dst.Size(), sx, sy, sw, sh, dx, dy, dw, dh, plan))
        return false;
    // A valid plan with no pixels to draw counts as success.
    if (plan.count <= 0) return true;
    int64_t posY = plan.posY;
    for (int32_t yy = plan.firstRow; yy < plan.endRow; ++yy, posY += plan.stepY) {
        // Positions are in 1/65536 of a row: 163840 with bias 0 is 2.5 and reads row 2, and a step
        // of 32768 uses each source row twice. The row stays in 64 bits until the range test below
        // has passed.
        const int64_t srcRow = (posY + plan.bias) / 65536;
        // A skipped row still advances posY, because `continue` runs the loop's step, so later
        // rows keep their place.
        if (srcRow < 0 || srcRow >= src.height || !dst.Inside(0, yy)) continue;
        BlendScaledRow(desc, plan, src.GetPixelAddress(0, static_cast<int32_t>(srcRow)), dst.GetPixelAddress(0, yy));
    }
    return true;
}

bool BlendImage32Scaled(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
                        const CImage32& src)
{
    return BlendImage32Scaled(dst, desc, dx, dy, dw, dh, src, 0, 0, src.width, src.height);
}

}  // namespace vorn
