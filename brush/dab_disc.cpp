/*
 * Paints one round dab into 8-bit, 32-bit or 1-bit pixels. PaintDisc is the common loop:
 * CDabGeometry splits a row into rim and full pixels, RimOpacity or a FullSpan loop settles the
 * opacity, and TCoverageWrite or TColorWrite puts it into the row. DrawDot32 joins that path by
 * wrapping its image in CPlainRows32, while the two 1-bit discs run loops of their own that only
 * switch pixels to one ink bit. Setup has to succeed before a row is walked, and spans and rim
 * coverage hold for the current row only.
 */
#include "brush/dab_disc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "brush/dab_rows.h"
#include "foundation/blit_desc.h"
#include "foundation/noise_image.h"
#include "foundation/pixel_blend.h"
#include "foundation/row_ops1.h"
#include "foundation/units.h"

namespace vorn {

namespace {

// The opacity options the coverage and colour discs share.
struct TDiscOpacity {
    int opacity;
    bool antialias;
    bool fallOff;
    bool dither;
};

// Writes of the coverage disc into an 8-bit row.
struct TCoverageWrite {
    uint8_t value;
    bool maximum;

    // In mix mode the weights a + 1 and 255 - a add up to 256, so the shift by 8 cannot exceed 255
    // and a = 255 gives exactly value. With a = 127, value 255 and a mask of 0 the result is 128 *
    // 255 >> 8 = 127.
    void Pixel(uint8_t* row, int32_t px, int a) const
    {
        uint8_t& m = row[px];
        if (maximum)
            m = static_cast<uint8_t>(std::max<int>(m, a));
        else
            m = static_cast<uint8_t>(((a + 1) * value + (255 - a) * m) >> 8);
    }
    // Gives the same bytes as calling Pixel from first to last inclusive; as a is constant over
    // the span, the value's share is worked out once before the loop.
    void Span(uint8_t* row, int32_t first, int32_t last, int a) const
    {
        uint8_t* p = row + first;
        const int n = last - first + 1;
        if (maximum) {
            const uint8_t v = static_cast<uint8_t>(a);
            for (int i = 0; i < n; ++i) p[i] = std::max(p[i], v);
        } else {
            const int add = (a + 1) * value, keep = 255 - a;
            for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>((add + keep * p[i]) >> 8);
        }
    }
};

// Writes of the colour disc into a 32-bit row.
struct TColorWrite {
    TBpp32 color;
    bool over;

    void Pixel(TBpp32* row, int32_t px, int a) const
    {
        TBpp32& d = row[px];
        const uint8_t o = static_cast<uint8_t>(a);
        if (!over) {
            BlendMixByAlphaScalar32(d, color, o);
        } else if (AlphaOf(color) == 255 && o == 255) {
            d = color;
        } else if (AlphaOf(d) == 0) {
            // A fully transparent pixel has no colour worth mixing, so it takes the dab's colour
            // outright and only the alpha is scaled: a colour alpha of 200 at o = 128 gives 200 *
            // 128 / 255 = 100.
            d = o == 255 ? color : (color & 0x00FFFFFFu) | static_cast<TBpp32>(AlphaOf(color) * o / 255) << 24;
        } else if (AlphaOf(d) == 255) {
            BlendMixByAlphaScalar32(d, color, o);
        } else {
            BlendOver32(d, color, o);
        }
    }
    void Span(TBpp32* row, int32_t first, int32_t last, int a) const
    {
        // The same case in which Pixel stores the colour unchanged, so the run can be filled
        // without reading it.
        if (over && a == 255 && AlphaOf(color) == 255) {
            std::fill(row + first, row + last + 1, color);
            return;
        }
        // Inside a dab most pixels hold the same colour: each new colour is
        // painted once and its result reused along the run.
        TBpp32 before = ~row[first], after = 0;
        // Starting from the complement of the first pixel makes the first comparison fail, so
        // `after` is set before it is ever used. In a run A A B the first A is painted, the second
        // copies its result, and B is painted anew.
        for (int32_t px = first; px <= last; ++px) {
            if (row[px] == before) {
                row[px] = after;
                continue;
            }
            // Has to be saved before Pixel overwrites the pixel, because later pixels are compared
            // with the unpainted colour.
            before = row[px];
            Pixel(row, px, a);
            after = row[px];
        }
    }
};

// Option bits that choose the loop over a row's full pixels.
constexpr int kSpanFallOff = 1, kSpanSelection = 2, kSpanDither = 4;

// The full pixels of the current row with the options of kFlags: opacity,
// fall-off, selection, dither, write. The plain dab writes one span.
template <int kFlags, class TRow, class TWrite>
void FullSpan(const CDabGeometry& g, int32_t py, TRow* row, const uint8_t* selection, int opacity,
              const TWrite& write)
{
    if constexpr (kFlags == 0) {
        write.Span(row, g.fullFirst, g.fullLast, opacity);
    } else {
        const uint8_t* s = selection - g.anyFirst;  // indexed by px
        for (int32_t px = g.fullFirst; px <= g.fullLast; ++px) {
            int a = opacity;
            if constexpr ((kFlags & kSpanFallOff) != 0) a = g.FallOff(a, px, py);
            if constexpr ((kFlags & kSpanSelection) != 0) {
                if (s[px] == 0) continue;
                // A selection of 255 leaves a unchanged, and lower values scale it: a = 200 with s
                // = 128 gives 201 * 128 >> 8 = 100.
                a = ((a + 1) * s[px]) >> 8;
            }
            if constexpr ((kFlags & kSpanDither) != 0) {
                // An opacity equal to the noise value still paints. What passes is written at full
                // strength, so opacity decides how many pixels are hit and not how strongly.
                if (a < GetNoiseValue(px, py)) continue;
                a = 255;
            }
            write.Pixel(row, px, a);
        }
    }
}

template <class TRow, class TWrite>
using TFullSpanFn = void (*)(const CDabGeometry&, int32_t, TRow*, const uint8_t*, int, const TWrite&);

// The full-span loop of each option combination, compiled once each, so that
// the loop over the bulk of a large dab carries no tests of options.
template <class TRow, class TWrite>
TFullSpanFn<TRow, TWrite> PickFullSpan(int flags)
{
    // Entry i must be FullSpan<i>, since the index is the sum of the option bits: fall-off with
    // dither is 1 + 4 = 5. A new option bit needs a table twice as long and a wider mask below.
    static constexpr TFullSpanFn<TRow, TWrite> kLoops[8] = {
        FullSpan<0, TRow, TWrite>, FullSpan<1, TRow, TWrite>, FullSpan<2, TRow, TWrite>,
        FullSpan<3, TRow, TWrite>, FullSpan<4, TRow, TWrite>, FullSpan<5, TRow, TWrite>,
        FullSpan<6, TRow, TWrite>, FullSpan<7, TRow, TWrite>};
    return kLoops[flags & 7];
}

// The opacity of rim pixel px of row py, or -1 where it is skipped:
// opacity, fall-off, selection, rim coverage, dither.
inline int RimOpacity(const CDabGeometry& g, const TDiscOpacity& op, bool selected, int32_t px, int32_t py,
                      const uint8_t* selection)
{
    // The steps and their order must match FullSpan, or a seam would show where the rim meets the
    // full pixels. The skip value is -1 because 0 is an opacity that the caller still passes to
    // the write.
    int a = op.opacity;
    if (op.fallOff) a = g.FallOff(a, px, py);
    if (selected) {
        const int s = selection[px - g.anyFirst];
        if (s == 0) return -1;
        a = ((a + 1) * s) >> 8;
    }
    int cov = g.RimCoverage(px);
    if (!op.antialias) {
        if (cov < kHalfCoverage) return -1;
        cov = 255;
    }
    // Without antialias cov is 255 here and a passes unchanged; otherwise a = 200 at cov = 127
    // becomes 25400 / 255 = 99. Dither comes after this, so the rim thins out against the noise by
    // its coverage too.
    a = a * cov / 255;
    if (op.dither) {
        if (a < GetNoiseValue(px, py)) return -1;
        a = 255;
    }
    return a;
}

// The shared row loop of the coverage and colour discs: the rim pixels on
// either side of the full ones one by one, the full ones through the loop
// of their options.
template <class TTiled, class TWrite>
bool PaintDisc(TTiled& target, const TDabSelection& sel, double cx, double cy, double R, int quality,
               const TDiscOpacity& op, const TWrite& write)
{
    using TRow = typename TTiled::TStored;
    CDabGeometry g;
    // A rejected dab returns here, before a row has been read or written.
    if (!g.Setup(cx, cy, R, quality, target.width, target.height)) return false;
    const TFullSpanFn<TRow, TWrite> fullSpan = PickFullSpan<TRow, TWrite>(
        (op.fallOff ? kSpanFallOff : 0) | (sel.mask ? kSpanSelection : 0) | (op.dither ? kSpanDither : 0));
    ForEachDabRow(g, target, sel, [&](int32_t py, TRow* row, const uint8_t* selection) {
        auto rim = [&](int32_t first, int32_t last) {
            for (int32_t px = first; px <= last; ++px) {
                const int a = RimOpacity(g, op, sel.mask != nullptr, px, py, selection);
                if (a >= 0) write.Pixel(row, px, a);
            }
        };
        // Rows near the top and bottom of a disc can have rim pixels only. BeginRow may then leave
        // the full span at 0..-1, and the split below would start its last rim run at pixel 0,
        // possibly left of anyFirst and of the selection bytes.
        if (g.small || g.fullLast < g.fullFirst) {
            rim(g.anyFirst, g.anyLast);
            return;
        }
        // The three runs meet without overlap, so a pixel is not blended twice: with any pixels
        // 10..30 and full pixels 13..27, the rims are 10..12 and 28..30.
        rim(g.anyFirst, g.fullFirst - 1);
        fullSpan(g, py, row, selection, op.opacity, write);
        rim(g.fullLast + 1, g.anyLast);
    });
    return true;
}

// A plain 32-bit image behind the row interface of the tiled images that the
// disc loop works through: rows are copied into a row buffer and back.
class CPlainRows32 {
public:
    using TStored = TBpp32;
    int32_t width, height;
    std::unique_ptr<TBpp32[]> rowBuffer;

    // A failed allocation leaves rowBuffer null instead of throwing, and the caller has to test
    // it. The image is held by reference and must outlive this object.
    explicit CPlainRows32(CImage32& image)
        : width(image.width), height(image.height), rowBuffer(new (std::nothrow) TBpp32[image.width]), image_(image)
    {
    }
    // Pixel x sits at index x of the buffer, not at 0, which is why the buffer is as wide as the
    // whole image.
    void GetRow(TBpp32* row, int32_t x, int32_t y, int32_t count) const { std::copy_n(Row(y) + x, count, row + x); }
    void PutRow(const TBpp32* row, int32_t x, int32_t y, int32_t count) { std::copy_n(row + x, count, Row(y) + x); }

private:
    CImage32& image_;

    // The stride is in bytes and is turned into pixels before it is multiplied; the size_t cast
    // keeps the product from overflowing 32 bits where size_t is wider.
    TBpp32* Row(int32_t y) const { return image_.pixels + static_cast<size_t>(y) * (image_.stride / sizeof(TBpp32)); }
};

void SetBit(uint8_t* row, int32_t px, uint8_t bit)
{
    // The lowest bit of a byte is its leftmost pixel: px = 10 is bit 2 of byte 1, mask 4.
    const uint8_t mask = static_cast<uint8_t>(1u << (px & 7));
    if (bit)
        row[px >> 3] |= mask;
    else
        row[px >> 3] &= static_cast<uint8_t>(~mask);
}

}  // namespace

bool DrawCoverageDisc(CImageTile8& target, const TDabSelection& sel, double cx, double cy, double R,
                      const TDabMaskInfo& info)
{
    const TDiscOpacity op{info.opacity, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    return PaintDisc(target, sel, cx, cy, R, info.quality, op, TCoverageWrite{info.value, info.maximumMode != 0});
}

bool DrawColorDisc(CImageTile32& target, const TDabSelection& sel, double cx, double cy, double R,
                   const TDabColorInfo& info)
{
    const TDiscOpacity op{info.opacity, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    return PaintDisc(target, sel, cx, cy, R, info.quality, op, TColorWrite{info.color, info.over != 0});
}

bool DrawDot32(CImage32& image, double cx, double cy, double R, const TDabColorInfo& info)
{
    // Checked before CPlainRows32 sizes its buffer from the width.
    if (!image.pixels || image.width <= 0) return false;
    CPlainRows32 rows(image);
    if (!rows.rowBuffer) return false;
    const TDiscOpacity op{info.opacity, info.antialias != 0, info.fallOff != 0, info.dither != 0};
    // The default selection has a null mask, so neither the rim nor the full-span loop reads
    // selection bytes.
    return PaintDisc(rows, TDabSelection(), cx, cy, R, info.quality, op, TColorWrite{info.color, info.over != 0});
}

bool DrawDisc1(CImageTile1& target, const TDabSelection& sel, double cx, double cy, double R, const TDabMaskInfo& info)
{
    CDabGeometry g;
    if (!g.Setup(cx, cy, R, info.quality, target.width, target.height)) return false;
    const uint8_t bit = info.value & 1;
    ForEachDabRow(g, target, sel, [&](int32_t py, uint8_t* row, const uint8_t* selection) {
        for (int32_t px = g.anyFirst; px <= g.anyLast; ++px) {
            const TDabPixel kind = g.Classify(px);
            if (kind == kDabSkip) continue;
            if (sel.mask && selection[px - g.anyFirst] < kHalfCoverage) continue;
            if (info.dither) {
                // The opacity is worked out only for the dither; without it, a low opacity still
                // sets the bit.
                const int a = info.fallOff ? g.FallOff(info.opacity, px, py) : info.opacity;
                if (a < GetNoiseValue(px, py)) continue;
            }
            // Full pixels need no coverage count. Each test in this loop can only skip the pixel,
            // so their order does not alter the result, and the supersampling runs last, on the
            // rim pixels still left.
            if (kind == kDabRim && g.RimCoverage(px) < kHalfCoverage) continue;
            SetBit(row, px, bit);
        }
    });
    return true;
}

bool DrawDisc1Fast(CImageTile1& target, double cx, double cy, double R, const TDabMaskInfo& info)
{
    CDabGeometry g;
    if (!g.Setup(cx, cy, R, info.quality, target.width, target.height)) return false;
    TSpanOp fill;
    fill.mode = kFillPaint;
    fill.value = info.value & 1;
    const double width = target.width;
    // Only the rows of the clipped box are used; the columns come from the circle equation below.
    for (int32_t py = g.box.y; py < g.box.y + g.box.height; ++py) {
        // The squared half width of the disc at height py. For R = 5, cx = 20, cy = 10 and py = 13
        // it is 25 - 9 = 16, so h = 4 and columns 16 to 24 are filled.
        const double t = R * R - (py - cy) * (py - cy);
        if (t <= 0) continue;
        const double h = std::sqrt(t);
        double xa = cx - h, xb = cx + h;
        // Must come before the clamping, which would otherwise turn a span wholly outside the
        // image into a pixel on its edge.
        if (xb < 0 || xa >= width) continue;
        xa = std::max(xa, 0.0);
        xb = std::min(xb, width);
        int32_t x0 = static_cast<int32_t>(xa), x1 = static_cast<int32_t>(xb);
        if (x1 < x0) std::swap(x0, x1);
        x0 = std::clamp(x0, 0, target.width - 1);
        // When the disc reaches past the right edge, xb was limited to width itself, one past the
        // last column, and is brought back here.
        x1 = std::clamp(x1, 0, target.width - 1);
        const int32_t count = x1 - x0 + 1;
        // The same x0 and count go to all three calls, so the pixels put back are the ones that
        // were read.
        target.GetRow(target.rowBuffer.get(), x0, py, count);
        FillRow1(&fill, target.rowBuffer.get(), x0, count);
        target.PutRow(target.rowBuffer.get(), x0, py, count);
    }
    return true;
}

}  // namespace vorn
