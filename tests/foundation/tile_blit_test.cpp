#include "foundation/tile_blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/manga_mipmap.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

TEST(TileBlit, EmptySourceSkipsRowsUnlessModeNeedsNone)
{
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(300, 300));
    ASSERT_TRUE(dst.Resize(300, 300));
    dst.SetPixel(5, 5, 0xFF123456u);
    TBltDesc over;
    over.mode = kBlitOver;
    EXPECT_TRUE(dst.BlendTile(over, 0, 0, src));
    EXPECT_EQ(dst.CountTiles(), 1);
    EXPECT_EQ(dst.GetPixel(5, 5), 0xFF123456u);

    // A copy writes zeros: absent tiles stay absent, present ones are zeroed.
    TBltDesc copy;
    EXPECT_TRUE(dst.BlendTile(copy, 0, 0, src, 0, 0, 10, 10));
    EXPECT_EQ(dst.CountTiles(), 1);
    EXPECT_EQ(dst.GetPixel(5, 5), 0u);

    CImage32 plain(20, 20);
    plain.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(CopyTileImage32At(plain, 5, 5, src));
    EXPECT_EQ(plain.GetPixel(4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(plain.GetPixel(5, 5), 0u);
    EXPECT_EQ(plain.GetPixel(19, 19), 0u);

    EXPECT_FALSE(dst.BlendTile(copy, 0, 0, src, 300, 0, 10, 10));
    EXPECT_FALSE(BlendTileImage32(over, plain, 0, 0, src, -50, 0, 40, 10));
}

TEST(TileBlit, BlitsAcrossDepths)
{
    CImageTile8 cover;
    ASSERT_TRUE(cover.Resize(256, 256));
    cover.SetPixel(130, 2, 255);
    cover.SetPixel(131, 2, 128);
    CImageTile32 paint;
    ASSERT_TRUE(paint.Resize(256, 256));
    TBltDesc desc;
    desc.mode = kBlitOver;
    desc.paintColor = 0xFFFF0000u;
    EXPECT_TRUE(BlendTile8IntoTile32(desc, paint, 0, 0, cover));
    EXPECT_EQ(paint.CountTiles(), 1);
    EXPECT_EQ(paint.GetPixel(130, 2), 0xFFFF0000u);
    EXPECT_EQ(AlphaOf(paint.GetPixel(131, 2)), 128);

    CImage32 plain(256, 4);
    plain.Fill(0);
    EXPECT_TRUE(BlendTileImage8(desc, plain, 0, 0, cover));
    EXPECT_EQ(plain.GetPixel(130, 2), 0xFFFF0000u);

    CImageTile1 ink;
    ASSERT_TRUE(ink.Resize(64, 64));
    ink.SetPixel(1, 1, 1);
    TBltDesc black;
    black.mode = kBlitOver;
    black.paintColor = 0xFF000000u;
    EXPECT_TRUE(BlendTileImage1(black, plain, 0, 0, ink));
    EXPECT_EQ(plain.GetPixel(1, 1), 0xFF000000u);

    CImageTile8 copy8;
    ASSERT_TRUE(copy8.Resize(256, 256));
    TBltDesc8 copy;
    EXPECT_TRUE(BlendTileTile8(copy, copy8, 2, 0, cover));
    EXPECT_EQ(copy8.GetPixel(132, 2), 255);
    EXPECT_EQ(copy8.CountTiles(), 1);
}

TEST(TileBlit, ScaledAtStepOneMatchesUnscaled)
{
    CImageTile32 src;
    ASSERT_TRUE(src.Resize(200, 150));
    for (int y = 0; y < 150; y += 3) {
        for (int x = 0; x < 200; x += 2) src.SetPixel(x, y, MakeArgb((x * 7) & 255, x & 255, y & 255, 99));
    }
    for (uint8_t mode : {kBlitCopy, kBlitMixByAlpha, kBlitAddByAlpha, kBlitOver}) {
        CImage32 a(180, 140), b(180, 140);
        a.Fill(0x80406080u);
        b.Fill(0x80406080u);
        TBltDesc desc;
        desc.mode = mode;
        desc.opacity = 200;
        EXPECT_TRUE(BlendTileImage32(desc, a, -10, 5, src, 0, 0, 200, 150));
        EXPECT_TRUE(BlendTileImage32Scaled(desc, b, -10, 5, 200, 150, src, 0, 0, 200, 150));
        EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, 180 * 140 * 4)) << int(mode);
    }
}

// Coverage and ink at unit scale give the unscaled blit, and a half-scale
// ink copy (black ink on white) takes every second source pixel.
TEST(TileBlit, ScaledCoverageAndInkMatchUnscaled)
{
    CImageTile8 cov;
    CImageTile1 ink;
    ASSERT_TRUE(cov.Resize(300, 140));
    ASSERT_TRUE(ink.Resize(300, 140));
    for (int y = 0; y < 140; y += 3) {
        for (int x = 0; x < 300; x += 2) {
            cov.SetPixel(x, y, static_cast<uint8_t>(x + y));
            if ((x + y) % 4 == 0) ink.SetPixel(x, y, 1);
        }
    }
    TBltDesc desc;
    desc.mode = kBlitMixByAlpha;
    desc.opacity = 180;
    desc.paintColor = 0xFF2040C0u;
    CImage32 a(280, 150), b(280, 150);
    auto same = [&] { return std::memcmp(a.pixels, b.pixels, 280 * 150 * 4) == 0; };
    a.Fill(0xFFFFFFFFu);
    b.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(BlendTileImage8(desc, a, -7, 4, cov, 0, 0, 300, 140));
    EXPECT_TRUE(BlendTileImage8Scaled(desc, b, -7, 4, 300, 140, cov, 0, 0, 300, 140));
    EXPECT_TRUE(same());
    a.Fill(0xFFFFFFFFu);
    b.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(BlendTileImage1(desc, a, 9, -3, ink, 0, 0, 300, 140));
    EXPECT_TRUE(BlendTileImage1Scaled(desc, b, 9, -3, 300, 140, ink, 0, 0, 300, 140));
    EXPECT_TRUE(same());

    desc.mode = kBlitCopy;
    CImage32 half(150, 70);
    half.Fill(0);
    EXPECT_TRUE(BlendTileImage1Scaled(desc, half, 0, 0, 150, 70, ink, 0, 0, 300, 140));
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 150; ++x) {
            const bool set = ink.GetPixel(2 * x, 2 * y) != 0;
            ASSERT_EQ(half.GetPixel(x, y), set ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// Sparse sources in the layer modes: skipping absent tiles, within rows too,
// gives the whole-row blits' pixels, plain and scaled.
TEST(TileBlit, TileSkippingMatchesWholeRows)
{
    CImageTile32 c32;
    CImageTile8 c8;
    CImageTile1 c1;
    ASSERT_TRUE(c32.Resize(700, 300));
    ASSERT_TRUE(c8.Resize(700, 300));
    ASSERT_TRUE(c1.Resize(700, 300));
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 700; ++x) {
            if (((x >> 7) + (y >> 7)) % 2) continue;  // every other tile
            c32.SetPixel(x, y, MakeArgb((x * 3) & 255, x & 255, y & 255, 40 + (x & 127)));
            c8.SetPixel(x, y, static_cast<uint8_t>(x + y));
            if ((x + y) % 5 == 0) c1.SetPixel(x, y, 1);
        }
    }
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitAddByAlpha, kBlitInverse, kBlitOver}) {
        TBltDesc desc;
        desc.mode = mode;
        desc.opacity = 190;
        desc.paintColor = 0xFF3060C0u;
        desc.scaleBias = true;
        auto check = [&](auto&& whole, auto&& skipping, const char* what) {
            CImage32 a(500, 260), b(500, 260);
            a.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            b.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            whole(a);
            skipping(b);
            EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, size_t(500) * 260 * 4)) << what << " mode " << int(mode);
        };
        check([&](CImage32& t) { BlendTileImage32(desc, t, -30, 7, c32); },
              [&](CImage32& t) { BlendTilesIntoImage(desc, t, -30, 7, c32); }, "32");
        check([&](CImage32& t) { BlendTileImage8(desc, t, -30, 7, c8); },
              [&](CImage32& t) { BlendTilesIntoImage(desc, t, -30, 7, c8); }, "8");
        check([&](CImage32& t) { BlendTileImage1(desc, t, -30, 7, c1); },
              [&](CImage32& t) { BlendTilesIntoImage(desc, t, -30, 7, c1); }, "1");
        // Scaled: the whole-row form is a mode that does not skip, made to
        // act like the layer mode by a copy of the rows into a plain image.
        for (double scale : {0.37, 0.8, 2.6}) {
            CImage32 expected(500, 260), got(500, 260);
            expected.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            got.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            CImage32 plain(700, 300);
            plain.Fill(0);
            BlendTileImage32(TBltDesc(), plain, 0, 0, c32);
            BlendImage32Scaled(expected, desc, -5, 3, static_cast<int>(700 * scale), static_cast<int>(300 * scale),
                               plain);
            BlendTileImage32Scaled(desc, got, -5, 3, static_cast<int>(700 * scale), static_cast<int>(300 * scale),
                                   c32);
            EXPECT_EQ(0, std::memcmp(expected.pixels, got.pixels, size_t(500) * 260 * 4))
                << "scaled " << scale << " mode " << int(mode);
        }
    }
}

// Scaled coverage and ink skip absent tiles within rows: a source whose
// empty tiles are present (all zero) gives the same pixels.
TEST(TileBlit, ScaledSkippingOfCoverageAndInk)
{
    CImageTile8 sparse8, dense8;
    CImageTile1 sparse1, dense1;
    for (auto* image : {&sparse8, &dense8}) EXPECT_TRUE(image->Resize(600, 260));
    for (auto* image : {&sparse1, &dense1}) EXPECT_TRUE(image->Resize(600, 260));
    for (int r = 0; r < dense8.gridRows; ++r) {
        for (int c = 0; c < dense8.gridColumns; ++c) {
            dense8.GetTile(c, r);
            dense1.GetTile(c, r);
        }
    }
    for (int y = 0; y < 260; ++y) {
        for (int x = 0; x < 600; ++x) {
            if (((x >> 7) + (y >> 7)) % 2) continue;
            for (auto* image : {&sparse8, &dense8}) image->SetPixel(x, y, static_cast<uint8_t>(x * 7 + y));
            if ((x * 3 + y) % 7 < 2)
                for (auto* image : {&sparse1, &dense1}) image->SetPixel(x, y, 1);
        }
    }
    ASSERT_LT(sparse8.CountTiles(), dense8.CountTiles());
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitInverse, kBlitOver}) {
        TBltDesc desc;
        desc.mode = mode;
        desc.opacity = 200;
        desc.paintColor = 0xFF2050D0u;
        desc.scaleBias = true;
        for (double scale : {0.41, 1.0, 2.3}) {
            const double w = 600 * scale, h = 260 * scale;
            CImage32 a(400, 300), b(400, 300), c(400, 300), d(400, 300);
            for (CImage32* t : {&a, &b, &c, &d}) t->FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            BlendTileImage8Scaled(desc, a, -9, 4, w, h, sparse8, 0, 0, 600, 260);
            BlendTileImage8Scaled(desc, b, -9, 4, w, h, dense8, 0, 0, 600, 260);
            BlendTileImage1Scaled(desc, c, -9, 4, w, h, sparse1, 0, 0, 600, 260);
            BlendTileImage1Scaled(desc, d, -9, 4, w, h, dense1, 0, 0, 600, 260);
            EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, size_t(400) * 300 * 4)) << int(mode) << " " << scale;
            EXPECT_EQ(0, std::memcmp(c.pixels, d.pixels, size_t(400) * 300 * 4)) << int(mode) << " " << scale;
        }
    }
}

// A sparse layer blended onto a tiled canvas gives what the whole-row blit
// into a plain image gives, in every mode (the layer modes skip the runs of
// absent source tiles).
TEST(TileBlit, SparseSourceMatchesWholeRows)
{
    CImageTile32 layer;
    ASSERT_TRUE(layer.Resize(700, 300));
    for (int i = 0; i < 700; ++i) {
        layer.SetPixel(i % 140, (i * 7) % 300, MakeArgb(i & 255, 200, i & 127, 50));
        layer.SetPixel(520 + i % 60, (i * 3) % 300, MakeArgb(128, 10, 20, 250));
    }
    for (uint8_t mode : {kBlitMix, kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitAddByAlpha, kBlitInverse, kBlitOver}) {
        CImageTile32 canvas;
        ASSERT_TRUE(canvas.Resize(650, 280));
        CImage32 plain(650, 280);
        for (int y = 0; y < 280; ++y) {
            for (int x = 0; x < 650; ++x) {
                const TBpp32 c = MakeArgb((x * 3 + y) & 255, x & 255, y & 255, 99);
                canvas.SetPixel(x, y, c);
                plain.SetPixel(x, y, c);
            }
        }
        TBltDesc desc;
        desc.mode = mode;
        desc.opacity = 180;
        EXPECT_TRUE(canvas.BlendTile(desc, -30, 10, layer, 5, 0, 700, 290));
        EXPECT_TRUE(BlendTileImage32(desc, plain, -30, 10, layer, 5, 0, 700, 290));
        bool same = true;
        for (int y = 0; y < 280 && same; ++y) {
            for (int x = 0; x < 650 && same; ++x) same = canvas.GetPixel(x, y) == plain.GetPixel(x, y);
        }
        EXPECT_TRUE(same) << int(mode);
    }
}

// Stretching with the 1/128-pixel bias steps onto the source's last pixel;
// the tiled source gives what the same plain source gives.
TEST(TileBlit, ScaledMatchesPlainSource)
{
    CImage32 plain(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) plain.SetPixel(x, y, MakeArgb(255, x * 2, y * 2, 7));
    }
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.CopyFromImage(plain));
    TBltDesc desc;
    desc.scaleBias = true;
    CImage32 a(301, 77), b(301, 77);
    a.Fill(0);
    b.Fill(0);
    EXPECT_TRUE(BlendImage32Scaled(a, desc, 0, 0, 301, 77, plain));
    EXPECT_TRUE(BlendTileImage32Scaled(desc, b, 0, 0, 301, 77, tiled));
    EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, 301 * 77 * 4));
    EXPECT_EQ(RedOf(b.GetPixel(300, 0)), 254);
}

TEST(TileBlit, CopyFromImageMakesTilesOnlyForInk)
{
    CImage32 plain(300, 200);
    plain.Fill(0);
    plain.SetPixel(299, 199, 0x01000000u);
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.CopyFromImage(plain));
    EXPECT_EQ(tiled.width, 300);
    EXPECT_EQ(tiled.CountTiles(), 1);
    EXPECT_EQ(tiled.GetPixel(299, 199), 0x01000000u);
}

// An enlargement spreads each source row once for the destination rows that
// show it: blown up three times, coverage and ink give what the same picture
// drawn pixel for pixel from a source already three times as large gives.
TEST(TileBlit, EnlargedCoverageAndInkMatchAPreEnlargedSource)
{
    constexpr int kW = 300, kH = 140, kFactor = 3;
    CImageTile8 small8, large8;
    CImageTile1 small1, large1;
    ASSERT_TRUE(small8.Resize(kW, kH));
    ASSERT_TRUE(small1.Resize(kW, kH));
    ASSERT_TRUE(large8.Resize(kW * kFactor, kH * kFactor));
    ASSERT_TRUE(large1.Resize(kW * kFactor, kH * kFactor));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (((x >> 7) + (y >> 7)) % 2) continue;  // every other tile absent
            const uint8_t coverage = static_cast<uint8_t>(x * 7 + y * 3);
            const bool ink = (x * 3 + y) % 7 < 2;
            small8.SetPixel(x, y, coverage);
            if (ink) small1.SetPixel(x, y, 1);
            for (int j = 0; j < kFactor * kFactor; ++j) {
                const int lx = x * kFactor + j % kFactor, ly = y * kFactor + j / kFactor;
                large8.SetPixel(lx, ly, coverage);
                if (ink) large1.SetPixel(lx, ly, 1);
            }
        }
    }
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitInverse, kBlitOver}) {
        TBltDesc desc;
        desc.mode = mode;
        desc.opacity = 200;
        desc.paintColor = 0xFF2050D0u;
        desc.scaleBias = true;
        const double w = kW * kFactor, h = kH * kFactor;
        CImage32 a(700, 400), b(700, 400), c(700, 400), d(700, 400);
        for (CImage32* t : {&a, &b, &c, &d}) t->FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
        BlendTileImage8Scaled(desc, a, -11, 5, w, h, small8, 0, 0, kW, kH);
        BlendTileImage8Scaled(desc, b, -11, 5, w, h, large8, 0, 0, w, h);
        BlendTileImage1Scaled(desc, c, -11, 5, w, h, small1, 0, 0, kW, kH);
        BlendTileImage1Scaled(desc, d, -11, 5, w, h, large1, 0, 0, w, h);
        EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, size_t(700) * 400 * 4)) << "coverage, mode " << int(mode);
        EXPECT_EQ(0, std::memcmp(c.pixels, d.pixels, size_t(700) * 400 * 4)) << "ink, mode " << int(mode);
    }
}

// Colour, coverage and ink sources of one size with the same pattern, the
// tiles `absent(column, row)` names left out.
struct TSources {
    CImageTile32 colour;
    CImageTile8 coverage;
    CImageTile1 ink;

    template <class Absent>
    bool Make(int w, int h, Absent absent)
    {
        if (!colour.Resize(w, h) || !coverage.Resize(w, h) || !ink.Resize(w, h)) return false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (absent(x >> 7, y >> 7)) continue;
                colour.SetPixel(x, y, 0x80000000u | static_cast<uint32_t>(x * 2654435761u + y * 40503u) >> 8);
                coverage.SetPixel(x, y, static_cast<uint8_t>(x * 7 + y * 3));
                if ((x + 2 * y) % 5 < 2) ink.SetPixel(x, y, 1);
            }
        return true;
    }
};

// A layer's blit in one of the modes the scaled tests draw in.
TBltDesc LayerDesc(uint8_t mode)
{
    TBltDesc desc;
    desc.mode = mode;
    desc.opacity = 210;
    desc.paintColor = 0xFF2050D0u;
    desc.scaleBias = true;
    return desc;
}

// A part of a destination drawn through its window gets exactly the pixels
// the whole destination gets, at scales whose clipped positions would round
// afresh, for every depth, in a mode that skips empty runs, one that reads
// whole rows and one that draws where the source has no tile, with the
// parts tiling the whole.
TEST(TileBlit, ScaledIntoAPartMatchesTheWhole)
{
    TSources sources;
    ASSERT_TRUE(sources.Make(300, 200, [](int c, int r) { return (c + r) % 3 == 2; }));
    const auto& colour = sources.colour;
    const auto& coverage = sources.coverage;
    const auto& ink = sources.ink;
    constexpr int kW = 230, kH = 170;
    const int parts[][4] = {{0, 0, 61, 33}, {61, 0, 169, 33}, {0, 33, 230, 50}, {0, 83, 97, 87}, {97, 83, 133, 87}};
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitPaintOutside}) {
        const TBltDesc desc = LayerDesc(mode);
        for (double scale : {2.0 / 3, 1.0 / 3 * 2.2, 3.0, 1.37}) {
            const double x = -13, y = -7, w = 300 * scale, h = 200 * scale;
            auto check = [&](const auto& source, const char* depth) {
                CImage32 whole(kW, kH);
                whole.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
                const CImage32 paper(whole);
                DrawWholeTileImageScaled(desc, whole, x, y, w, h, source);
                for (const auto& p : parts) {
                    CImage32 part(p[2], p[3]);
                    CopyImage32Rect(part, 0, 0, paper, p[0], p[1], p[2], p[3]);
                    TDestWindow window;
                    window.x = p[0];
                    window.y = p[1];
                    window.whole = whole.Size();
                    DrawWholeTileImageScaled(desc, part, window, x, y, w, h, source);
                    for (int j = 0; j < p[3]; ++j)
                        ASSERT_EQ(0, std::memcmp(part.pixels + j * p[2], whole.pixels + (p[1] + j) * kW + p[0],
                                                 size_t(p[2]) * 4))
                            << depth << " mode " << int(mode) << " scale " << scale << " part " << p[0] << ","
                            << p[1] << " row " << j;
                }
            };
            check(colour, "32");
            check(coverage, "8");
            check(ink, "1");
        }
    }
}

// A level space holds the part's pixels at the source's resolution: blits
// that share its plan give, bit for bit, what drawing each into the part
// gives, for reductions and enlargements, every depth, modes that skip
// empty runs, read whole rows or draw where the source has no tile (whole
// rows of tiles absent among present ones), over a checker whose cells
// break the shared runs and over plain paper, in parts of a whole. Where
// the part's pixels differ under a shared run, Enter refuses and the blits
// are drawn as they stand.
TEST(TileBlit, LevelSpaceEqualsBlitsDrawnIntoThePart)
{
    TSources sources;
    // A row of absent tiles between rows holding one tile each.
    ASSERT_TRUE(sources.Make(150, 300, [](int c, int r) { return c == 1 || r == 1; }));
    const auto& colour = sources.colour;
    const auto& coverage = sources.coverage;
    const auto& ink = sources.ink;
    constexpr int kW = 230, kH = 170;
    constexpr TBpp32 kLight = 0xFFF8F8F8u, kDark = 0xFFE0E0E0u;
    // The last part starts over the row of absent tiles at the reduction.
    const int parts[][4] = {{0, 0, 230, 170}, {61, 0, 169, 33}, {3, 40, 97, 87}, {20, 100, 150, 70}};
    const struct {
        double scale;
        int x, y;
    } blits[] = {{2.0 / 3, -13, -7}, {1.5, -13, -7}, {2, 5, 3}, {3, -13, -7}, {5.33, -101, -37}, {8, -803, -411},
                 {16, -1203, -901}};
    for (bool checker : {true, false})
        for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitPaintOutside})
            for (const auto& b : blits)
                for (const auto& p : parts)
                    for (bool spoilt : {false, true}) {
                        const TBltDesc desc = LayerDesc(mode);
                        TDestWindow window;
                        window.x = p[0];
                        window.y = p[1];
                        window.whole = TClipSize{kW, kH};
                        const double w = 150 * b.scale, h = 300 * b.scale;
                        CImage32 direct(p[2], p[3]);
                        TUnderCells under;
                        if (checker) {
                            // Cells aligned off the part's corner, as a band's are.
                            under = TUnderCells{8, 5 - p[0], 3 - p[1]};
                            direct.FillChecker(kLight, kDark, 16, under.x, under.y);
                        } else {
                            direct.Fill(0xFFFFFFFFu);
                        }
                        if (spoilt) direct.SetPixel(p[2] / 2, p[3] / 2, 0xFF102030u);
                        CImage32 spaced(direct);
                        DrawWholeTileImageScaled(desc, direct, window, b.x, b.y, w, h, colour);
                        DrawWholeTileImageScaled(desc, direct, window, b.x, b.y, w, h, ink);
                        DrawWholeTileImageScaled(desc, direct, window, b.x, b.y, w, h, coverage);
                        const std::string where = std::string(checker ? "checker" : "white") + " mode " +
                                                  std::to_string(mode) + " scale " + std::to_string(b.scale) +
                                                  " part " + std::to_string(p[0]) + "," + std::to_string(p[1]) +
                                                  (spoilt ? " spoilt" : "");
                        CLevelSpace space(under);
                        ASSERT_TRUE(space.Plan(desc, window, spaced.Size(), b.x, b.y, w, h, TClipSize{150, 300}))
                            << where;
                        // A reduction holds each pixel apart and takes any
                        // part; from twice the size, every pixel shares.
                        const bool takes = space.Enter(spaced);
                        if (!spoilt || b.scale < 1) EXPECT_TRUE(takes) << where;
                        if (spoilt && b.scale >= 2) EXPECT_FALSE(takes) << where;
                        if (takes) {
                            space.Blend(desc, colour);
                            space.Blend(desc, ink);
                            space.Blend(desc, coverage);
                            space.Leave(spaced);
                        } else {
                            EXPECT_FALSE(space.Fits(desc, b.x, b.y, w, h, TClipSize{150, 300})) << where;
                            DrawWholeTileImageScaled(desc, spaced, window, b.x, b.y, w, h, colour);
                            DrawWholeTileImageScaled(desc, spaced, window, b.x, b.y, w, h, ink);
                            DrawWholeTileImageScaled(desc, spaced, window, b.x, b.y, w, h, coverage);
                        }
                        ASSERT_EQ(0, std::memcmp(spaced.pixels, direct.pixels, size_t(p[2]) * p[3] * 4)) << where;
                    }
}

// A quarter of a mip level's tile whose tile in the finer level is absent
// holds nothing, and the level space and the tile-by-tile blit pass over
// it: levels of colour, coverage and the coverage of 1-bit ink draw the
// same with and without their finer level, and a level spoilt by stray
// pixels in such quarters draws as the unspoilt one where the mode leaves
// empty pixels alone.
TEST(TileBlit, LevelsPassOverQuartersTheirFinerLevelLeavesEmpty)
{
    TSources finer;
    ASSERT_TRUE(finer.Make(600, 400, [](int c, int r) { return (c + 2 * r) % 3 == 0; }));
    CImageTile32 colour, colourSpoilt;
    CImageTile8 coverage, coverageSpoilt, ink, inkSpoilt;
    for (auto* level : {&coverage, &coverageSpoilt, &ink, &inkSpoilt}) ASSERT_TRUE(level->Resize(300, 200));
    ASSERT_TRUE(colour.Resize(300, 200) && colourSpoilt.Resize(300, 200));
    HalveTile32(&colour, &finer.colour);
    HalveTile8(&coverage, &finer.coverage);
    HalveTile1To8(&ink, &finer.ink);
    ASSERT_TRUE(colourSpoilt.CopyFrom(colour) && coverageSpoilt.CopyFrom(coverage) && inkSpoilt.CopyFrom(ink));
    for (int r = 0; r < finer.colour.gridRows; ++r)
        for (int c = 0; c < finer.colour.gridColumns; ++c)
            if (!finer.colour.PeekTile(c, r)) {
                colourSpoilt.SetPixel(c * 64 + 10, r * 64 + 20, 0xFF00C000u);
                coverageSpoilt.SetPixel(c * 64 + 30, r * 64 + 5, 200);
                inkSpoilt.SetPixel(c * 64 + 50, r * 64 + 40, 255);
            }
    constexpr int kW = 230, kH = 170;
    constexpr TBpp32 kLight = 0xFFF8F8F8u, kDark = 0xFFE0E0E0u;
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitPaintOutside}) {
        const TBltDesc desc = LayerDesc(mode);
        // scale 0: unscaled, tile by tile.
        for (double scale : {0.0, 2.0 / 3, 1.5}) {
            auto draw = [&](const auto& image, const CFinerTiles& hint) {
                CImage32 out(kW, kH);
                out.FillChecker(kLight, kDark, 16);
                if (scale == 0) {
                    DrawWholeTileImage(desc, out, -9, -5, image, hint);
                    return out;
                }
                TDestWindow window;
                window.whole = out.Size();
                CLevelSpace space(TUnderCells{8, 0, 0});
                const double w = 300 * scale, h = 200 * scale;
                EXPECT_TRUE(space.Plan(desc, window, out.Size(), -9, -5, w, h, TClipSize{300, 200}) &&
                            space.Enter(out));
                space.Blend(desc, image, hint);
                space.Leave(out);
                return out;
            };
            auto same = [](const CImage32& a, const CImage32& b) {
                return std::memcmp(a.pixels, b.pixels, size_t(kW) * kH * 4) == 0;
            };
            auto check = [&](const auto& level, const auto& spoilt, const CFinerTiles& hint, const char* chain) {
                const std::string where =
                    std::string(chain) + " mode " + std::to_string(mode) + " scale " + std::to_string(scale);
                const CImage32 clean = draw(level, {});
                EXPECT_TRUE(same(clean, draw(level, hint))) << where;
                if (!BlendModeKeepsEmpty(mode)) return;
                EXPECT_FALSE(same(clean, draw(spoilt, {}))) << where;
                EXPECT_TRUE(same(clean, draw(spoilt, hint))) << where;
            };
            check(colour, colourSpoilt, CFinerTiles(finer.colour), "32-bit");
            check(coverage, coverageSpoilt, CFinerTiles(finer.coverage), "8-bit");
            check(ink, inkSpoilt, CFinerTiles(finer.ink), "1-bit");
        }
    }
}

// A scaled blit reads an absent tile as zeros in every mode, whether the
// mode skips the empty spans or draws them: a source whose absent tiles are
// present and zero gives the same pixels, at every depth, reducing, at its
// own size and enlarging, with absent tiles before, between and after
// present ones along a row.
TEST(TileBlit, ScaledBlitsReadAbsentTilesAsZerosInEveryMode)
{
    ScopedCpuLevel level(kCpuLevels.back());
    TSources sparse, dense;
    auto absent = [](int c, int r) { return (c + r) % 2 == 0; };
    ASSERT_TRUE(sparse.Make(520, 300, absent));
    ASSERT_TRUE(dense.Make(520, 300, absent));
    for (int r = 0; r < dense.colour.gridRows; ++r)
        for (int c = 0; c < dense.colour.gridColumns; ++c) {
            dense.colour.GetTile(c, r);
            dense.coverage.GetTile(c, r);
            dense.ink.GetTile(c, r);
        }
    ASSERT_LT(sparse.colour.CountTiles(), dense.colour.CountTiles());
    constexpr int kW = 400, kH = 280;
    for (int mode = 0; mode < kBlitModeCount; ++mode)
        for (double scale : {0.41, 2.0 / 3, 1.0, 2.3}) {
            const TBltDesc desc = LayerDesc(static_cast<uint8_t>(mode));
            const double w = 520 * scale, h = 300 * scale;
            auto check = [&](auto draw, const char* depth) {
                CImage32 a(kW, kH), b(kW, kH);
                for (CImage32* t : {&a, &b}) t->FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
                draw(a, sparse);
                draw(b, dense);
                EXPECT_EQ(0, std::memcmp(a.pixels, b.pixels, size_t(kW) * kH * 4))
                    << depth << " mode " << mode << " scale " << scale;
            };
            check([&](CImage32& t, const TSources& s) { DrawWholeTileImageScaled(desc, t, -9, 4, w, h, s.colour); },
                  "32");
            check([&](CImage32& t, const TSources& s) { DrawWholeTileImageScaled(desc, t, -9, 4, w, h, s.coverage); },
                  "8");
            check([&](CImage32& t, const TSources& s) { DrawWholeTileImageScaled(desc, t, -9, 4, w, h, s.ink); }, "1");
        }
}

// The last destination pixels of a reduction may read past the source's
// edge, where they take its last pixel: a level space gives them the blit's
// pixels in a part that holds only them, whose inside columns read nothing,
// and in one that ends with them and starts over an absent tile.
TEST(TileBlit, LevelSpaceDrawsThePixelsPastTheSourceEdge)
{
    TSources sources;
    ASSERT_TRUE(sources.Make(180, 120, [](int c, int) { return c == 0; }));
    constexpr int kW = 100, kH = 66;
    // 180 pixels onto 99 from -13: the planned row's last pixel, column 86,
    // steps past the source's last column.
    const double dx = -13, dw = 0.55 * 180, dh = 0.55 * 120;
    const int parts[][2] = {{86, 1}, {40, 47}};
    for (uint8_t mode : {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitPaintOutside})
        for (const auto& p : parts) {
            const TBltDesc desc = LayerDesc(mode);
            TDestWindow window;
            window.x = p[0];
            window.whole = TClipSize{kW, kH};
            TScaledBlitPlan plan;
            ASSERT_TRUE(PlanScaledBlit(desc, TClipSize{180, 120}, window.whole, 0, 0, 180, 120, dx, 0, dw, dh, plan) &&
                        NarrowPlanColumns(plan, p[0], p[1]));
            ASSERT_GT(plan.count, plan.inside);
            CImage32 direct(p[1], kH);
            direct.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16);
            CImage32 spaced(direct);
            CLevelSpace space(TUnderCells{8, 0, 0});
            ASSERT_TRUE(space.Plan(desc, window, spaced.Size(), dx, 0, dw, dh, TClipSize{180, 120}) &&
                        space.Enter(spaced));
            space.Blend(desc, sources.colour);
            space.Blend(desc, sources.coverage);
            space.Blend(desc, sources.ink);
            space.Leave(spaced);
            DrawWholeTileImageScaled(desc, direct, window, dx, 0, dw, dh, sources.colour);
            DrawWholeTileImageScaled(desc, direct, window, dx, 0, dw, dh, sources.coverage);
            DrawWholeTileImageScaled(desc, direct, window, dx, 0, dw, dh, sources.ink);
            EXPECT_EQ(0, std::memcmp(spaced.pixels, direct.pixels, size_t(p[1]) * kH * 4))
                << "mode " << int(mode) << " part " << p[0];
        }
}

// A destination a tiny fraction of a pixel across (an image object zoomed
// to nearly nothing by a file) steps through the source faster than a
// 16.16 step can count: it draws at most the one row or column it crosses
// (a dot of a destination at most its one pixel).
TEST(TileBlit, ADestinationOfAFractionOfAPixelDrawsAtMostALine)
{
    TSources sources;
    ASSERT_TRUE(sources.Make(64, 48, [](int, int) { return false; }));
    const double justBelowOne = 1 - 4e-14;
    const struct {
        double dx, dy, dw, dh;
        int most;
    } cases[] = {{2, 2, 1e-300, 1e-300, 1}, {0, justBelowOne, 8, 1e-13, 8}, {justBelowOne, 0, 1e-13, 8, 8}};
    for (const auto& c : cases) {
        CImage32 image(16, 16);
        image.Fill(0xFFFFFFFFu);
        const CImage32 before(image);
        const TBltDesc desc = LayerDesc(kBlitMixByAlpha);
        DrawWholeTileImageScaled(desc, image, c.dx, c.dy, c.dw, c.dh, sources.colour);
        DrawWholeTileImageScaled(desc, image, c.dx, c.dy, c.dw, c.dh, sources.coverage);
        DrawWholeTileImageScaled(desc, image, c.dx, c.dy, c.dw, c.dh, sources.ink);
        int changed = 0;
        for (int i = 0; i < 16 * 16; ++i) changed += image.pixels[i] != before.pixels[i];
        EXPECT_LE(changed, c.most) << c.dw << " x " << c.dh;
    }
}

// The pixels a level space gives back are the same at every processor
// level: reductions whose columns step by one or two (taken eight at a
// time) and by more (one by one), and an enlargement, in parts whose rows
// end within a group of eight.
TEST(TileBlit, LevelSpaceGivesTheSamePixelsAtEveryProcessorLevel)
{
    TSources sources;
    ASSERT_TRUE(sources.Make(300, 200, [](int c, int r) { return c == 1 && r == 0; }));
    constexpr int kW = 237, kH = 61;
    const TBltDesc desc = LayerDesc(kBlitMixByAlpha);
    for (double scale : {0.91, 2.0 / 3, 0.5, 0.45, 1.5})
        for (int width : {kW, 203, 13}) {
            auto draw = [&](int cpuLevel) {
                ScopedCpuLevel level(cpuLevel);
                CImage32 out(width, kH);
                out.FillChecker(0xFFF8F8F8u, 0xFFE0E0E0u, 16, 3, 1);
                TDestWindow window;
                window.x = (kW - width) / 2;
                window.whole = TClipSize{kW, kH};
                CLevelSpace space(TUnderCells{8, 3, 1});
                const double w = 300 * scale, h = 200 * scale;
                EXPECT_TRUE(space.Plan(desc, window, out.Size(), -7, -3, w, h, TClipSize{300, 200}) &&
                            space.Enter(out));
                space.Blend(desc, sources.colour);
                space.Blend(desc, sources.coverage);
                space.Blend(desc, sources.ink);
                space.Leave(out);
                return out;
            };
            const CImage32 scalar = draw(0);
            for (int cpuLevel : kCpuLevels)
                EXPECT_EQ(0, std::memcmp(scalar.pixels, draw(cpuLevel).pixels, size_t(width) * kH * 4))
                    << "scale " << scale << " width " << width << " level " << cpuLevel;
        }
}

}  // namespace
}  // namespace vorn
