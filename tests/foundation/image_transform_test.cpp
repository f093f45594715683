/*
 * Checks turns and mirrorings, chosen by an op number, on tiled images of three depths and on
 * plain ones. For tiled images, Scatter inks random pixels and lists them, TransformImage moves
 * them, and each listed value is looked up where MapTurn says it went. Because that compares two
 * pieces of the same code, MapTurn also has fixed corner cases and the plain images have results
 * written out by hand.
 */
#include "foundation/image_transform.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vorn {
namespace {

struct TPoint {
    int32_t x, y;
    uint32_t v;
};

// Inks 200 random positions, then builds the list by reading the image back. Two writes can hit
// one pixel and the later value wins, so a list made while writing could hold stale or double
// entries. Values run from 1 to 250, or are 1 at one bit, as a zero would not count as ink.
template <class TTiled>
std::vector<TPoint> Scatter(TTiled& img, int32_t w, int32_t h, uint32_t seed)
{
    EXPECT_TRUE(img.Resize(w, h));
    std::mt19937 rng(seed);
    std::vector<TPoint> points;
    for (int i = 0; i < 200; ++i) {
        const int32_t x = static_cast<int32_t>(rng() % static_cast<uint32_t>(w));
        const int32_t y = static_cast<int32_t>(rng() % static_cast<uint32_t>(h));
        const uint32_t v = TTiled::kBits == 1 ? 1 : 1 + rng() % 250;
        img.SetPixel(x, y, static_cast<typename TTiled::TStored>(v));
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (img.GetPixel(x, y)) points.push_back({x, y, img.GetPixel(x, y)});
        }
    }
    return points;
}

template <class TTiled>
void CheckEveryOp()
{
    const int32_t w = 300, h = 150;  // neither side on the tile grid
    for (int op = 0; op <= 4; ++op) {
        SCOPED_TRACE(op);
        TTiled img;
        const std::vector<TPoint> points = Scatter(img, w, h, 7u + static_cast<uint32_t>(op));
        TransformImage(img, op);
        const bool quarter = IsQuarterTurn(op);
        EXPECT_EQ(img.width, quarter ? h : w);
        EXPECT_EQ(img.height, quarter ? w : h);
        size_t inked = 0;
        for (int32_t y = 0; y < img.height; ++y) {
            for (int32_t x = 0; x < img.width; ++x) inked += img.GetPixel(x, y) ? 1 : 0;
        }
        // Together with the lookups below, an equal count rules out stray or duplicated pixels.
        EXPECT_EQ(inked, points.size());
        for (const TPoint& p : points) {
            int32_t nx, ny;
            MapTurn(op, w, h, p.x, p.y, nx, ny);
            ASSERT_EQ(img.GetPixel(nx, ny), p.v) << p.x << "," << p.y;
        }
    }
}

TEST(ImageTransform, TiledOpsMoveEveryPixelAsMapped)
{
    CheckEveryOp<CImageTile32>();
    CheckEveryOp<CImageTile8>();
    CheckEveryOp<CImageTile1>();
}

TEST(ImageTransform, MappingGoldenAndInverses)
{
    int32_t nx, ny;
    // The size passed is the one before the turn: the top right corner of 30 x 20 becomes the
    // bottom right corner of 20 x 30.
    MapTurn(kTurnRight, 30, 20, 29, 0, nx, ny);
    EXPECT_EQ(nx, 19);
    EXPECT_EQ(ny, 29);
    MapTurn(kTurnLeft, 20, 30, 19, 29, nx, ny);
    EXPECT_EQ(nx, 29);
    EXPECT_EQ(ny, 0);

    // Each sequence restores the image exactly, tiles included.
    const std::vector<std::vector<int>> sequences = {
        {0, 1}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 4}, {2, 3, 4}};
    for (const auto& seq : sequences) {
        CImageTile32 img;
        const std::vector<TPoint> points = Scatter(img, 260, 131, 99);
        const int32_t tiles = img.CountTiles();
        for (int op : seq) TransformImage(img, op);
        EXPECT_EQ(img.width, 260);
        EXPECT_EQ(img.height, 131);
        // Pixels alone would not show empty tiles left behind by the round trip.
        EXPECT_EQ(img.CountTiles(), tiles);
        for (const TPoint& p : points) ASSERT_EQ(img.GetPixel(p.x, p.y), p.v);
    }
}

TEST(ImageTransform, EmptyImageStaysWithoutTiles)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(1000, 500));
    TransformImage(img, kTurnRight);
    EXPECT_EQ(img.width, 500);
    EXPECT_EQ(img.CountTiles(), 0);
}

TEST(ImageTransform, PlainImages)
{
    CImage32 img(3, 2);
    for (int i = 0; i < 6; ++i) img.pixels[i] = static_cast<uint32_t>(i + 1);  // 1 2 3 / 4 5 6
    TransformImage(img, kTurnRight);
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 3);
    EXPECT_EQ(std::vector<uint32_t>(img.pixels, img.pixels + 6), (std::vector<uint32_t>{4, 1, 5, 2, 6, 3}));
    TransformImage(img, kTurnLeft);
    EXPECT_EQ(std::vector<uint32_t>(img.pixels, img.pixels + 6), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    TransformImage(img, kTurnHalf);
    EXPECT_EQ(std::vector<uint32_t>(img.pixels, img.pixels + 6), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));

    CImage8 grey(4, 3);
    for (int i = 0; i < 12; ++i) grey.pixels[i] = static_cast<uint8_t>(i);
    // The rectangles overlap at (1, 1), so the order matters: mirroring turns row 1 into 4 7 6 5,
    // and flipping then swaps its 4 7 with the 8 9 below.
    EXPECT_TRUE(MirrorRect(grey, 1, 0, 3, 2));
    EXPECT_TRUE(FlipRect(grey, 0, 1, 2, 2));
    EXPECT_FALSE(FlipRect(grey, 4, 0, 2, 2));
    EXPECT_EQ(std::vector<uint8_t>(grey.pixels, grey.pixels + 12),
              (std::vector<uint8_t>{0, 3, 2, 1, 8, 9, 6, 5, 4, 7, 10, 11}));
}

}  // namespace
}  // namespace vorn
