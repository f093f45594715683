/*
 * Checks the dab drawing routines against a slow per-pixel model and against hand-worked values.
 * TReferenceDab gives the opacity a pixel should get, or -1 for no write; the disc tests draw a
 * dab, apply the same write rule to the known starting pixels and count the differences. Other
 * tests compare two routes to the same picture, or pin single pixels of stamps, dot lines and
 * one-bit discs. The dithered cases read the shared noise image, so those tests fill it before
 * drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "brush/dab_disc.h"
#include "brush/dab_stamp.h"
#include "brush/dot_line.h"
#include "foundation/blend_tables.h"
#include "foundation/noise_image.h"
#include "foundation/numeric.h"
#include "foundation/pixel_blend.h"

namespace vorn {
namespace {

// The opacity a dab gives pixel (px, py), or -1 where it is skipped, computed
// the slow way: every corner and every sample tested.
struct TReferenceDab {
    // Centre and radius in pixels. The tests fill this struct by position in braces, so the order
    // of the fields matters and a new one belongs at the end.
    double cx, cy, R;
    int q = 5;
    int opacity = 255;
    bool antialias = true, fallOff = false, dither = false;
    const CImageTile8* selection = nullptr;
    // Added to a layer position to find its selection pixel: with (5, -3), layer pixel (10, 10)
    // reads selection pixel (15, 7).
    int ox = 0, oy = 0;

    // The order of the steps is part of the result, because the divisions and shifts cut to whole
    // numbers: fall-off, then selection, then rim coverage, then dither. A return of 0 differs
    // from -1: 0 is still written, and in blend mode that write can change the pixel.
    int Opacity(int px, int py) const
    {
        // A dab this small skips the corner test and goes straight to sampling. With antialias on
        // and no selection or dither, pixels of its box outside the disc therefore come out as 0,
        // not -1.
        const bool small = R <= 3;
        const int r32 = int(32 * R), c32x = int(32 * cx), c32y = int(32 * cy);
        // Two pixels inside the edge. A pixel's diagonal is about 1.41 pixels, so a pixel whose
        // top-left corner is within this radius lies wholly inside the disc and needs no corner
        // count.
        const int inner = R > 2 ? int(32 * (R - 2)) : 0;
        const int dx = 32 * px - c32x, dy = 32 * py - c32y;
        bool rim = true;
        if (!small) {
            if (dx * dx + dy * dy < inner * inner) {
                rim = false;
            } else {
                // No corner inside skips the pixel, even if the edge cuts slightly into one side;
                // four corners mean full coverage, and one to three leave it to the sampling
                // below.
                int corners = 0;
                for (int cy2 : {dy, dy + 32})
                    for (int cx2 : {dx, dx + 32}) corners += cx2 * cx2 + cy2 * cy2 < r32 * r32;
                if (corners == 0) return -1;
                rim = corners < 4;
            }
        }
        int a = opacity;
        if (fallOff) {
            // The distance is taken from the truncated centre, and the opacity falls to 0 when d
            // reaches (R + 1) x 256. For R 9 that is 2560: at d = 1280 and opacity 200 the result
            // is (255 - 127) x 200 / 255 = 100.
            const int d = GetBltTable().distTable[std::abs(py - int(cy)) * 256 + std::abs(px - int(cx))] >> 8;
            a = std::max(0, (255 - d * 255 / int((R + 1) * 256)) * a / 255);
        }
        if (selection) {
            const int s = selection->GetPixel(px + ox, py + oy);
            if (s == 0) return -1;
            // The + 1 lets a selection value of 255 leave the opacity as it is: 201 x 255 >> 8 =
            // 200. A value of 0 has already returned as a skip, not as a write of 0.
            a = ((a + 1) * s) >> 8;
        }
        if (rim) {
            // The samples sit at steps of 1/q from the pixel's top-left corner, and centre and
            // radius are cut to the same steps. With q 5 and R 3.1 the squared limit is 15 x 15 =
            // 225.
            const int rq = int(q * R), cqx = int(q * cx), cqy = int(q * cy);
            int n = 0;
            for (int j = 0; j < q; ++j)
                for (int i = 0; i < q; ++i) {
                    const int x = q * px + i - cqx, y = q * py + j - cqy;
                    n += x * x + y * y < rq * rq;
                }
            int cov = n * 255 / (q * q);
            if (!antialias) {
                if (cov < 128) return -1;
                cov = 255;
            }
            a = a * cov / 255;
        }
        if (dither) {
            // Dither comes last and turns the finished opacity into all or nothing: an opacity at
            // or above the noise value becomes 255, and a lower one skips the pixel.
            if (a < GetNoiseValue(px, py)) return -1;
            a = 255;
        }
        return a;
    }

    // The same anywhere on the layer: -1 outside the dab's box.
    int BoxOpacity(int px, int py) const
    {
        // The box is more than a pixel wider than the disc, to make up for the truncated corner:
        // cx 50.3 and R 1 give x0 49 and side 4, columns 49 to 52, around a disc from 49.3 to
        // 51.3.
        const int x0 = int(cx - R), y0 = int(cy - R), side = int(2 * R + 2);
        const bool inBox = px >= x0 && px < x0 + side && py >= y0 && py < y0 + side;
        return inBox ? Opacity(px, py) : -1;
    }

    TDabMaskInfo MaskInfo() const
    {
        TDabMaskInfo m;
        m.opacity = uint8_t(opacity);
        m.quality = q;
        m.antialias = antialias;
        m.fallOff = fallOff;
        m.dither = dither;
        return m;
    }
    TDabSelection Selection() const { return TDabSelection{selection, ox, oy}; }
};

constexpr int kW = 300, kH = 260;

// A selection with a gradient, a hole and a full area, offset by (5, -3).
void MakeSelection(CImageTile8& s)
{
    EXPECT_TRUE(s.Resize(kW + 20, kH + 20));
    // The sum rises by 7 a pixel along a row. Where it is 256 to 299 modulo 300 the value is
    // forced to 0, a hole about six pixels wide; elsewhere the sum is taken modulo 256.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.SetPixel(x, y, uint8_t((x * 7 + y * 3) % 300 > 255 ? 0 : (x * 7 + y * 3) % 256));
}

TEST(DabKernels, CoverageDiscMatchesTheSlowRuleInEveryMode)
{
    FillNoiseImage();
    CImageTile8 selection;
    MakeSelection(selection);
    struct TCase {
        double cx, cy, R;
        int q;
        bool aa, fall, dither, sel, maximum;
        int opacity, value;
    };
    // Radii 2.9 and 3.1 lie on either side of the limit for small dabs. The negative centres and
    // the one near the bottom right corner are clipped by the mask, and values below the ground of
    // 77 make the faintest writes visible.
    const TCase cases[] = {
        {50.3, 40.7, 1.0, 11, true, false, false, false, false, 255, 255},
        {50.5, 40.5, 2.9, 11, true, false, false, false, true, 200, 255},
        {60.1, 70.9, 3.1, 5, true, false, false, false, false, 255, 0},
        {100.25, 80.75, 10, 5, false, false, false, false, true, 255, 255},
        {120.6, 130.2, 37.3, 5, true, true, false, false, false, 180, 90},
        {150.0, 120.0, 50, 5, true, false, false, true, true, 255, 255},
        {-3.7, 20.2, 12.2, 11, true, true, true, true, false, 230, 40},
        {kW - 2.5, kH - 1.5, 30.4, 5, false, true, false, true, true, 140, 255},
        {140.9, 130.1, 125.5, 5, true, true, false, false, true, 255, 255},
        {-0.4, -0.4, 0.3, 11, true, false, false, false, false, 255, 128},
    };
    for (const TCase& c : cases) {
        TReferenceDab ref{c.cx, c.cy, c.R, c.q, c.opacity, c.aa, c.fall, c.dither, c.sel ? &selection : nullptr, 5, -3};
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(kW, kH));
        mask.Fill(77);  // blend mode shows a = 0 writes too
        TDabMaskInfo info = ref.MaskInfo();
        info.value = uint8_t(c.value);
        info.maximumMode = c.maximum;
        ASSERT_TRUE(DrawCoverageDisc(mask, ref.Selection(), c.cx, c.cy, c.R, info));
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int a = ref.BoxOpacity(x, y);
                int want = 77;
                // Maximum mode keeps the larger of ground and opacity and ignores the value. The
                // blend weights a + 1 and 255 - a add up to 256, so a = 255 gives exactly the
                // value, while a = 0 still counts the value once: value 0 turns 77 into 255 x 77
                // >> 8 = 76.
                if (a >= 0) want = c.maximum ? std::max(77, a) : ((a + 1) * c.value + (255 - a) * 77) >> 8;
                mismatches += mask.GetPixel(x, y) != want;
            }
        EXPECT_EQ(mismatches, 0) << "R " << c.R << " at " << c.cx << ", " << c.cy;
    }
}

// The colour disc over every kind of pixel (transparent, opaque, partly
// transparent, in runs so that spans repeat colours) equals the slow rule:
// the reference opacity, then the write of one pixel.
TEST(DabKernels, ColorDiscMatchesTheSlowRuleOverEveryKindOfPixel)
{
    FillNoiseImage();
    CImageTile8 selection;
    MakeSelection(selection);
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(kW, kH));
    std::mt19937 rng(8);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Blocks of 3 x 5 pixels: kind 0 is transparent, 1 opaque, and 2 and 3 get a random
            // alpha per pixel. Transparent pixels keep colour bits, so a routine that mixed those
            // in would differ from the slow rule.
            const int kind = (x / 3 + y / 5) % 4;
            const TBpp32 colour = (x / 4 + y / 2) % 3 == 0 ? 0x00406080u : rng() & 0x00FFFFFFu;
            const TBpp32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            base.SetPixel(x, y, colour | alpha << 24);
        }
    // The first branch that fits decides. Without over the alpha stays; a transparent pixel takes
    // the dab's colour outright, with its alpha scaled by the opacity (192 at 230 gives 192 x 230
    // / 255 = 173); an opaque pixel needs a plain mix, and the full over formula is left for
    // partly transparent ones.
    auto writePixel = [](TBpp32& d, TBpp32 c, int a, bool over) {
        const uint8_t o = static_cast<uint8_t>(a);
        if (!over)
            BlendMixByAlphaScalar32(d, c, o);
        else if (AlphaOf(c) == 255 && o == 255)
            d = c;
        else if (AlphaOf(d) == 0)
            d = o == 255 ? c : (c & 0x00FFFFFFu) | static_cast<TBpp32>(AlphaOf(c) * o / 255) << 24;
        else if (AlphaOf(d) == 255)
            BlendMixByAlphaScalar32(d, c, o);
        else
            BlendOver32(d, c, o);
    };
    struct TCase {
        double cx, cy, R;
        int q;
        bool aa, fall, dither, sel, over;
        int opacity;
        TBpp32 colour;
    };
    const TCase cases[] = {
        {50.3, 40.7, 2.9, 11, true, false, false, false, true, 255, 0xFF204080},
        {60.1, 70.9, 3.1, 5, true, false, false, false, true, 200, 0xFF204080},
        {100.25, 80.75, 10, 5, true, false, false, false, true, 200, 0xFF204080},
        {101.6, 82.3, 10, 11, true, false, false, false, true, 255, 0x80C02010},
        {120.6, 130.2, 17.3, 7, true, true, false, false, true, 180, 0xFF10F020},
        {150.0, 120.0, 25, 5, true, false, false, true, true, 255, 0xFF204080},
        {-3.7, 20.2, 12.2, 11, true, true, true, true, true, 230, 0xC0204080},
        {kW - 2.5, kH - 1.5, 30.4, 5, false, false, false, false, true, 140, 0xFF204080},
        {140.9, 130.1, 40.5, 16, true, false, false, false, false, 255, 0xFF3070A0},
        {80.4, 200.8, 10.6, 5, true, true, false, true, false, 160, 0x40FFFFFF},
    };
    for (const TCase& c : cases) {
        TReferenceDab ref{c.cx, c.cy, c.R, c.q, c.opacity, c.aa, c.fall, c.dither, c.sel ? &selection : nullptr, 5, -3};
        CImageTile32 layer;
        ASSERT_TRUE(layer.Resize(kW, kH));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) layer.SetPixel(x, y, base.GetPixel(x, y));
        TDabColorInfo info;
        info.color = c.colour;
        info.opacity = static_cast<uint8_t>(c.opacity);
        info.quality = c.q;
        info.antialias = c.aa;
        info.fallOff = c.fall;
        info.dither = c.dither;
        info.over = c.over;
        ASSERT_TRUE(DrawColorDisc(layer, ref.Selection(), c.cx, c.cy, c.R, info));
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int a = ref.BoxOpacity(x, y);
                TBpp32 want = base.GetPixel(x, y);
                // Opacity 0 is written as well: over a transparent pixel it leaves the dab's
                // colour bits under alpha 0, and the comparison takes in all 32 bits.
                if (a >= 0) writePixel(want, c.colour, a, c.over);
                mismatches += layer.GetPixel(x, y) != want;
            }
        EXPECT_EQ(mismatches, 0) << "R " << c.R << " at " << c.cx << ", " << c.cy;
    }
}

TEST(DabKernels, RadiusRangeClippingAndMaximumMode)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(600, 600));
    TDabMaskInfo info;
    info.value = 255;
    info.maximumMode = 1;
    EXPECT_TRUE(DrawCoverageDisc(mask, {}, 300, 300, 250, info));
    // A radius must be above 0 and at most 250. NaN fails every ordered comparison, so it needs a
    // check that asks whether the radius is in range, rather than one that looks for too large or
    // too small.
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, 300, 300, 250.5, info));
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, 300, 300, 0, info));
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, 300, 300, NAN, info));
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, -20, 30, 10, info));
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, 1e300, 30, 10, info));
    mask.FreeAllTiles();
    EXPECT_TRUE(DrawCoverageDisc(mask, {}, -5, 30, 10, info));  // overlaps the left edge
    EXPECT_EQ(mask.GetPixel(0, 30), 255);
    EXPECT_EQ(mask.CountTiles(), 1);

    // Two overlapping dabs of opacity 128 leave 128 in maximum mode.
    mask.FreeAllTiles();
    info.opacity = 128;
    DrawCoverageDisc(mask, {}, 100, 100, 20, info);
    DrawCoverageDisc(mask, {}, 110, 100, 20, info);
    // The pixel lies five pixels from both centres. By the blend formula the second dab would have
    // raised it to (129 x 255 + 127 x 128) >> 8 = 191.
    EXPECT_EQ(mask.GetPixel(105, 100), 128);

    // With fall-off a pixel at R + 1 from the truncated centre gets 0.
    mask.FreeAllTiles();
    info.opacity = 255;
    info.maximumMode = 0;
    info.fallOff = 1;
    DrawCoverageDisc(mask, {}, 100, 100, 9, info);
    EXPECT_GT(mask.GetPixel(100, 100), 250);
    EXPECT_EQ(mask.GetPixel(110, 100), 0);
}

TEST(DabKernels, RimCoverageAndAntialiasThreshold)
{
    // 12 of 25 samples give 122 (left alone without antialias), 13 give 132
    // (full opacity).
    CDabGeometry g;
    bool found12 = false, found13 = false;
    // Which rim pixels get 12 or 13 samples depends on the centre's fraction, so the centre slides
    // by 0.01 until one of each has turned up.
    for (double cx = 20.0; cx < 21.0 && !(found12 && found13); cx += 0.01) {
        ASSERT_TRUE(g.Setup(cx, 20.37, 6.3, 5, 64, 64));
        for (int py = g.box.y; py < g.box.y + g.box.height; ++py) {
            // The row has to be set up first: the span limits, Classify and RimCoverage below
            // refer to it.
            g.BeginRow(py);
            for (int px = g.anyFirst; px <= g.anyLast; ++px) {
                if (g.Classify(px) != kDabRim) continue;
                const int cov = g.RimCoverage(px);
                if (cov != 122 && cov != 132) continue;
                CImageTile8 mask;
                ASSERT_TRUE(mask.Resize(64, 64));
                TDabMaskInfo info;
                info.value = 255;
                info.opacity = 200;
                info.antialias = 0;
                DrawCoverageDisc(mask, {}, cx, 20.37, 6.3, info);
                // A count of 13 is raised to full coverage, so the opacity 200 goes in whole: 201
                // x 255 >> 8 = 200. With 12 the mask keeps its 0.
                const int want = cov == 122 ? 0 : ((201 * 255) >> 8);
                EXPECT_EQ(mask.GetPixel(px, py), want);
                (cov == 122 ? found12 : found13) = true;
            }
        }
    }
    EXPECT_TRUE(found12 && found13);
    // Small discs supersample every pixel: quality 11 is 121 samples a pixel.
    ASSERT_TRUE(g.Setup(5.5, 5.5, 1, 11, 64, 64));
    EXPECT_TRUE(g.small);
    g.BeginRow(5);
    EXPECT_EQ(g.Classify(5), kDabRim);
    // With q 11 the centre is cut to 60 and the samples run from 55 to 65, so the farthest has 25
    // + 25 = 50 against a limit of 121.
    EXPECT_EQ(g.RimCoverage(5), 255);  // all 121 samples of the centre pixel lie inside
}

TEST(DabKernels, ColorDiscPaintsOverOrKeepsAlpha)
{
    CImageTile32 layer;
    ASSERT_TRUE(layer.Resize(100, 100));
    TDabColorInfo info;
    info.color = 0xFF204080;
    // Onto transparent pixels the alpha is the dab's opacity.
    ASSERT_TRUE(DrawColorDisc(layer, {}, 50, 50, 10, info));
    EXPECT_EQ(layer.GetPixel(50, 50), 0xFF204080u);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(100, 100));
    TDabMaskInfo m;
    m.value = 255;
    m.maximumMode = 1;
    DrawCoverageDisc(mask, {}, 50, 50, 10, m);
    for (int x = 35; x < 65; ++x) EXPECT_EQ(AlphaOf(layer.GetPixel(x, 41)), mask.GetPixel(x, 41)) << x;

    // Protect alpha: the colour is mixed in and the alpha stays.
    layer.FreeAllTiles();
    TSpanOp32 half;
    half.color = 0x80FFFFFF;
    layer.FillRect(half, 0, 0, 100, 100);
    info.over = 0;
    info.opacity = 255;
    DrawColorDisc(layer, {}, 50, 50, 10, info);
    EXPECT_EQ(layer.GetPixel(50, 50), 0x80204080u);
    EXPECT_EQ(layer.GetPixel(5, 5), 0x80FFFFFFu);
    // Over a half-transparent pixel at half opacity: straight-alpha over.
    info.over = 1;
    info.opacity = 128;
    layer.FillRect(half, 0, 0, 100, 100);
    DrawColorDisc(layer, {}, 50, 50, 10, info);
    TBpp32 want = 0x80FFFFFF;
    BlendOver32(want, 0xFF204080, 128);
    EXPECT_EQ(layer.GetPixel(50, 50), want);
}

TEST(DabKernels, DotsOnPlainImagesMatchTheColorDisc)
{
    // The same dots, clipped at the corner or not, on a plain grey picture
    // and on a tiled layer of the same grey: pixel for pixel alike.
    const TBpp32 grey = 0xFF808080;
    // The first dot lies clear of the edges, the second is small and clipped at the left, and the
    // third is cut at the top right with antialias off.
    struct {
        double cx, cy, R;
        uint8_t opacity, antialias;
    } dots[] = {{20.3, 17.8, 6.4, 200, 1}, {1.5, 2.5, 2.2, 255, 1}, {38.9, 1.2, 9, 255, 0}};
    for (const auto& d : dots) {
        CImage32 plain(40, 30);
        plain.Fill(grey);
        CImageTile32 tiled;
        ASSERT_TRUE(tiled.Resize(40, 30));
        TSpanOp32 fill;
        fill.color = grey;
        tiled.FillRect(fill, 0, 0, 40, 30);
        TDabColorInfo info;
        info.color = 0xFF103050;
        info.opacity = d.opacity;
        info.antialias = d.antialias;
        ASSERT_TRUE(DrawDot32(plain, d.cx, d.cy, d.R, info));
        DrawColorDisc(tiled, {}, d.cx, d.cy, d.R, info);
        int changed = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(plain.GetPixel(x, y), tiled.GetPixel(x, y)) << x << ", " << y;
                changed += plain.GetPixel(x, y) != grey;
            }
        EXPECT_GT(changed, 0);
    }
    CImage32 plain(40, 30);
    TDabColorInfo info;
    EXPECT_FALSE(DrawDot32(plain, 20, 15, 0, info));
    EXPECT_FALSE(DrawDot32(plain, 20, 15, 250.5, info));
    EXPECT_FALSE(DrawDot32(plain, -30, 15, 5, info));
}

// Where every tile under a dab row is present the dab paints in place in
// the tiles, elsewhere through the row buffer: the same dabs across tile
// corners, small and large, with every option, give the same pixels both
// ways at every depth.
TEST(DabKernels, DabsInPlaceEqualDabsThroughTheRowBuffer)
{
    FillNoiseImage();
    CImageTile8 mask;
    MakeSelection(mask);
    const TDabSelection selections[] = {{}, {&mask, 5, -3}};
    const struct {
        double cx, cy, R;
    } dabs[] = {{128.3, 127.6, 2.9}, {127.5, 129.1, 10}, {130.2, 126.7, 50}, {255.9, 130.4, 31}};
    for (const auto& d : dabs)
        for (const TDabSelection& sel : selections)
            for (int options = 0; options < 8; ++options) {
                const std::string where =
                    std::to_string(d.R) + " options " + std::to_string(options) + (sel.mask ? " selected" : "");
                // Present tiles: every tile made, holding zeros.
                auto present = [](auto& image) {
                    // An ASSERT in a lambda returns from the lambda alone, so the test itself goes
                    // on after a failed Resize here.
                    ASSERT_TRUE(image.Resize(kW, kH));
                    for (int r = 0; r < image.gridRows; ++r)
                        for (int c = 0; c < image.gridColumns; ++c) image.GetTile(c, r);
                };
                CImageTile32 colourIn, colourCopied;
                present(colourIn);
                ASSERT_TRUE(colourCopied.Resize(kW, kH));
                TDabColorInfo colour;
                colour.color = 0xC0306090;
                colour.opacity = 180;
                // The options are bits: 1 turns fall-off on, 2 turns dither on and 4 turns
                // antialias off, so 0 to 7 covers each combination.
                colour.fallOff = options & 1;
                colour.dither = (options & 2) != 0;
                colour.antialias = (options & 4) == 0;
                ASSERT_TRUE(DrawColorDisc(colourIn, sel, d.cx, d.cy, d.R, colour));
                ASSERT_TRUE(DrawColorDisc(colourCopied, sel, d.cx, d.cy, d.R, colour));
                CImageTile8 coverageIn, coverageCopied;
                present(coverageIn);
                ASSERT_TRUE(coverageCopied.Resize(kW, kH));
                TDabMaskInfo coverage;
                coverage.value = 230;
                coverage.opacity = 200;
                coverage.fallOff = colour.fallOff;
                coverage.dither = colour.dither;
                coverage.antialias = colour.antialias;
                ASSERT_TRUE(DrawCoverageDisc(coverageIn, sel, d.cx, d.cy, d.R, coverage));
                ASSERT_TRUE(DrawCoverageDisc(coverageCopied, sel, d.cx, d.cy, d.R, coverage));
                CImageTile1 bitsIn, bitsCopied;
                present(bitsIn);
                ASSERT_TRUE(bitsCopied.Resize(kW, kH));
                coverage.value = 1;
                ASSERT_TRUE(DrawDisc1(bitsIn, sel, d.cx, d.cy, d.R, coverage));
                ASSERT_TRUE(DrawDisc1(bitsCopied, sel, d.cx, d.cy, d.R, coverage));
                int painted = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        ASSERT_EQ(colourIn.GetPixel(x, y), colourCopied.GetPixel(x, y))
                            << where << " " << x << "," << y;
                        ASSERT_EQ(coverageIn.GetPixel(x, y), coverageCopied.GetPixel(x, y)) << where;
                        ASSERT_EQ(bitsIn.GetPixel(x, y), bitsCopied.GetPixel(x, y)) << where;
                        painted += colourIn.GetPixel(x, y) != 0;
                    }
                if (!colour.dither) EXPECT_GT(painted, 0) << where;  // a dithered dot may miss
            }
}

TEST(DabKernels, OneBitDiscsFastAndGeneral)
{
    CImageTile1 a, b;
    ASSERT_TRUE(a.Resize(200, 200));
    ASSERT_TRUE(b.Resize(200, 200));
    TDabMaskInfo info;
    info.value = 1;
    ASSERT_TRUE(DrawDisc1Fast(a, 100.5, 100.5, 20, info));
    ASSERT_TRUE(DrawDisc1(b, {}, 100.5, 100.5, 20, info));
    int differ = 0, inked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            differ += a.GetPixel(x, y) != b.GetPixel(x, y);
            inked += b.GetPixel(x, y);
        }
    EXPECT_NEAR(inked, kPi * 400, 60);
    EXPECT_LT(differ, 170);  // the two agree but for the rim
    // Row 100: t = 400 - 0.25, the span trunc(100.5 - h) .. trunc(100.5 + h).
    const double h = std::sqrt(400 - 0.25);
    // h is about 19.99, so the span runs from trunc(80.51) = 80 to trunc(120.49) = 120, and pixels
    // 79 and 121 stay clear.
    EXPECT_EQ(a.GetPixel(int(100.5 - h), 100), 1);
    EXPECT_EQ(a.GetPixel(int(100.5 - h) - 1, 100), 0);
    EXPECT_EQ(a.GetPixel(int(100.5 + h), 100), 1);
    EXPECT_EQ(a.GetPixel(int(100.5 + h) + 1, 100), 0);

    // The general disc follows the reference, also with a selection.
    CImageTile8 selection;
    MakeSelection(selection);
    TReferenceDab ref{60.3, 70.6, 14.2, 5, 255, true, false, false, &selection, 5, -3};
    CImageTile1 c;
    ASSERT_TRUE(c.Resize(kW, kH));
    DrawDisc1(c, ref.Selection(), ref.cx, ref.cy, ref.R, info);
    int mismatches = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 30; x < 90; ++x) {
            // On a one-bit layer the selection is a threshold, not a weight: 128 and above lets
            // the pixel through. The reference would scale the opacity by it, so the copy below
            // drops the selection and the two conditions are tested apart.
            const bool selected = selection.GetPixel(x + 5, y - 3) >= 128;
            TReferenceDab plain = ref;
            plain.selection = nullptr;
            plain.antialias = true;
            plain.opacity = 255;
            const int a255 = plain.Opacity(x, y);
            const bool want = selected && a255 >= 128;
            mismatches += c.GetPixel(x, y) != (want ? 1 : 0);
        }
    EXPECT_EQ(mismatches, 0);
    // Clearing: value bit 0.
    info.value = 0;
    DrawDisc1Fast(a, 100.5, 100.5, 5, info);
    EXPECT_EQ(a.GetPixel(100, 100), 0);
}

TEST(DabKernels, StampsWrapAndWeighTwice)
{
    CImageTile8 layer;
    ASSERT_TRUE(layer.Resize(64, 32));
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 32; ++y) layer.SetPixel(x, y, uint8_t(x * 4));
    TDabMaskInfo info;
    info.quality = 4;
    // Offset (-W, 0): each pixel reads itself.
    ASSERT_TRUE(DrawStampDisc8(layer, {}, 20, 16, 8, -64, 0, info));
    for (int x = 0; x < 64; ++x) EXPECT_EQ(layer.GetPixel(x, 16), x * 4);
    // Offset (+10, 0) with wrap at the right: a full pixel takes its source.
    ASSERT_TRUE(DrawStampDisc8(layer, {}, 60, 16, 3.5, 10, 0, info));
    // The source lies at x + offset, wrapped at the width: 70 - 64 = 6, which holds 24.
    EXPECT_EQ(layer.GetPixel(60, 16), (60 + 10 - 64) * 4);
    // Half opacity counts twice: weight 128 x 128 / 255 = 64.
    CImageTile8 flat;
    ASSERT_TRUE(flat.Resize(64, 32));
    flat.SetPixel(40, 16, 200);
    info.opacity = 128;
    DrawStampDisc8(flat, {}, 10, 16, 5, 30, 0, info);
    EXPECT_EQ(flat.GetPixel(10, 16), 64 * 200 / 255);

    CImageTile32 c;
    ASSERT_TRUE(c.Resize(64, 32));
    c.SetPixel(40, 16, 0xFF00FF00);
    TDabColorInfo ci;
    ci.quality = 4;
    ASSERT_TRUE(DrawStampDisc32(c, {}, 10, 16, 5, 30, 0, ci));
    EXPECT_EQ(c.GetPixel(10, 16), 0xFF00FF00u);
    ci.over = 0;  // protect alpha: absent tiles stay absent
    CImageTile32 d;
    ASSERT_TRUE(d.Resize(300, 32));
    d.SetPixel(290, 16, 0xFF00FF00);
    DrawStampDisc32(d, {}, 10, 16, 5, 280, 0, ci);
    EXPECT_EQ(d.CountTiles(), 1);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(64, 32));
    bits.SetPixel(40, 16, 1);
    TDabMaskInfo b;
    b.quality = 4;
    b.opacity = 180;  // 180 x 180 / 255 = 127: below half, nothing
    DrawStampDisc1(bits, {}, 10, 16, 5, 30, 0, b);
    EXPECT_EQ(bits.GetPixel(10, 16), 0);
    // 182 x 182 / 255 = 129, above half, so the source bit is copied.
    b.opacity = 182;
    DrawStampDisc1(bits, {}, 10, 16, 5, 30, 0, b);
    EXPECT_EQ(bits.GetPixel(10, 16), 1);
}

TEST(DabKernels, DotLinesPlotEachPixelOnce)
{
    CImageTile8 t;
    ASSERT_TRUE(t.Resize(64, 64));
    TDotTracking tr;
    ASSERT_TRUE(DrawDotLine8(t, 2.5, 2.5, 2.9, 2.5, 1, 255, 255, tr, true, {}));
    EXPECT_EQ(t.GetPixel(2, 2), 255);
    // A marker value: if the next span plotted the pixel again, the 10 would turn back into 255.
    t.SetPixel(2, 2, 10);
    ASSERT_TRUE(DrawDotLine8(t, 2.9, 2.5, 2.95, 2.5, 1, 255, 255, tr, false, {}));
    EXPECT_EQ(t.GetPixel(2, 2), 10);  // the shared end is not plotted twice
    EXPECT_FALSE(DrawDotLine8(t, -10, -10, -5, -3, 1, 255, 255, tr, false, {}));

    // A diagonal of 2 x 2 dots at half opacity: every pixel blended once.
    CImageTile8 d;
    ASSERT_TRUE(d.Resize(64, 64));
    tr.Reset();
    DrawDotLine8(d, 10.5, 10.5, 20.5, 20.5, 2, 200, 128, tr, true, {});
    EXPECT_EQ(d.GetPixel(10, 10), 128 * 200 / 255);
    EXPECT_EQ(d.GetPixel(21, 21), 128 * 200 / 255);
    EXPECT_EQ(d.GetPixel(15, 16), 128 * 200 / 255);
    // Dots 15 and 16 both cover this pixel: the first leaves 128 x 200 / 255 = 100, the second
    // makes it (25600 + 12700) / 255 = 150.
    EXPECT_EQ(d.GetPixel(16, 16), (128 * 200 + 127 * (128 * 200 / 255)) / 255);  // two dots overlap
    EXPECT_EQ(d.GetPixel(22, 22), 0);

    CImageTile1 one;
    ASSERT_TRUE(one.Resize(64, 64));
    tr.Reset();
    DrawDotLine1(one, 3.2, 30.5, 3.2, 40.5, 3, 1, 255, tr, true, {});
    // The dots are 3 x 3 from column 3 and the last one starts at row 40, so (5, 42) is its far
    // corner and column 6 lies beyond.
    EXPECT_EQ(one.GetPixel(5, 42), 1);
    EXPECT_EQ(one.GetPixel(6, 42), 0);
    CImageTile8 sel;
    ASSERT_TRUE(sel.Resize(64, 64));
    // 127 is just below the one-bit threshold of 128, so this pixel stays clear, as do those where
    // the selection holds 0.
    sel.SetPixel(50, 50, 127);
    tr.Reset();
    DrawDotLine1(one, 45, 45, 55, 55, 1, 1, 255, tr, true, {&sel, 0, 0});
    EXPECT_EQ(one.GetPixel(50, 50), 0);
    EXPECT_EQ(one.GetPixel(46, 46), 0);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// The widest layer and positions and offsets at the ends of their ranges:
// every product stays in range (the sanitizers watch), and what lies inside
// the layer is drawn.
TEST(DabKernels, WidestLayerAndExtremeOffsets)
{
    constexpr int kWidest = 32760;
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(kWidest, 600));
    TDabMaskInfo info;
    info.value = 255;
    info.fallOff = 1;
    info.quality = 11;
    CImageTile8 sel;
    ASSERT_TRUE(sel.Resize(kWidest, 600));
    sel.Fill(255);
    // Adding these offsets to a layer position does not fit 32 bits: column 32758 plus INT32_MAX -
    // 5 overflows int. The radius is the largest allowed.
    ASSERT_TRUE(DrawCoverageDisc(mask, {&sel, INT32_MAX - 5, INT32_MIN + 5}, kWidest - 1.5, 300.25, 250, info));
    EXPECT_EQ(mask.GetPixel(kWidest - 2, 300), 0);  // the offset selection lies outside: nothing
    ASSERT_TRUE(DrawCoverageDisc(mask, {&sel, 0, 0}, kWidest - 1.5, 300.25, 250, info));
    EXPECT_GT(mask.GetPixel(kWidest - 2, 300), 250);
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, 1e18, 300, 10, info));
    EXPECT_FALSE(DrawCoverageDisc(mask, {}, -1e18, 300, 10, info));

    CImageTile8 stamp;
    ASSERT_TRUE(stamp.Resize(kWidest, 64));
    stamp.SetPixel(3, 20, 99);
    ASSERT_TRUE(DrawStampDisc8(stamp, {}, kWidest - 3.0, 20.5, 2, INT32_MAX, INT32_MIN, TDabMaskInfo()));
    TDotTracking tr;
    // The line's ends lie a billion pixels out on either side, yet it crosses the layer, and that
    // is enough for true even though the selection offset leaves no pixel selected.
    EXPECT_TRUE(DrawDotLine8(stamp, -1e9, 10, 1e9, 12, 3, 255, 255, tr, true, {&sel, INT32_MAX, 0}));
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(kWidest, 64));
    TDabMaskInfo one;
    one.value = 1;
    EXPECT_TRUE(DrawDisc1Fast(bits, kWidest - 0.5, 32, 250, one));
    EXPECT_EQ(bits.GetPixel(kWidest - 1, 32), 1);
}

}  // namespace
}  // namespace vorn
