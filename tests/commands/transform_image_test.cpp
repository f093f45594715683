#include <gtest/gtest.h>

#include <cmath>

#include "commands/transform_image.h"
#include "foundation/numeric.h"

namespace vorn {
namespace {

TEST(TransformImage, PlacesTurnsAndScalesAboutTheCentre)
{
    // Angle 0, scale 1: a 4 x 2 source centred at (10, 20) covers (8, 19) ..
    // (11, 20).
    CImageTile8 source;
    ASSERT_TRUE(source.Resize(4, 2));
    source.SetPixel(0, 0, 200);
    source.SetPixel(3, 1, 255);
    CImageTile8 target;
    ASSERT_TRUE(target.Resize(40, 40));
    TTransformPixelParam param;
    TransformTileImage(target, 10, 20, 0, 1, 1, source, param);
    EXPECT_EQ(target.GetPixel(8, 19), 200);
    EXPECT_EQ(target.GetPixel(11, 20), 255);
    EXPECT_EQ(target.GetPixel(7, 19), 0);

    // A quarter turn sends the source's top-left corner to the upper right
    // of the centre: clockwise on screen.
    CImageTile8 turned;
    ASSERT_TRUE(turned.Resize(40, 40));
    TransformTileImage(turned, 20, 20, kPi / 2, 1, 1, source, param);
    EXPECT_EQ(turned.GetPixel(20, 18), 200);
    EXPECT_EQ(turned.GetPixel(19, 21), 255);

    // Scale x 2 without filtering draws each source column twice.
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(4, 1));
    bits.SetPixel(1, 0, 1);
    CImageTile1 wide;
    ASSERT_TRUE(wide.Resize(20, 4));
    TransformTileImage(wide, 10, 2, 0, 2, 1, bits, param);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(wide.GetPixel(x, 1), x == 8 || x == 9 ? 1 : 0) << x;
}

TEST(TransformImage, FilteredColoursKeepTheirHueAndLoseAlphaAtEdges)
{
    CImageTile32 source;
    ASSERT_TRUE(source.Resize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) source.SetPixel(x, y, 0xFF3060C0);
    CImageTile32 target;
    ASSERT_TRUE(target.Resize(20, 20));
    TTransformPixelParam param;
    param.filter = 1;
    TransformTileImage(target, 10, 10, 0, 3, 3, source, param);
    const uint32_t inner = target.GetPixel(10, 10), edge = target.GetPixel(7, 10);
    EXPECT_EQ(inner, 0xFF3060C0u);
    EXPECT_EQ(edge & 0xFFFFFF, 0x3060C0u);
    EXPECT_LT(edge >> 24, 0xFFu);
    EXPECT_GT(edge >> 24, 0u);

    // Fewer than three corners draw nothing.
    TQuadVertices two;
    two.Add(0, 0, 0, 0);
    two.Add(5, 5, 1, 1);
    EXPECT_FALSE(FillTransformedQuad(target, source, two, param));
}

// FNV-1a over every stored pixel of a tiled image.
template <class TTiled>
uint64_t PixelHash(const TTiled& image)
{
    uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) hash = (hash ^ image.GetPixel(x, y)) * 1099511628211ull;
    return hash;
}

// A turned, scaled source over a destination of several tiles, some with
// old content, some absent, at every depth with and without filtering; the
// pictures were taken with the pixel-by-pixel writer and sampler, which the
// row writer and the sampler's shortcuts must reproduce exactly.
template <class TTiled>
uint64_t TransformedHash(uint8_t filter, uint8_t opacity)
{
    constexpr bool kColour = sizeof(typename TTiled::TStored) == 4;
    TTiled source, target;
    EXPECT_TRUE(source.Resize(100, 80));
    EXPECT_TRUE(target.Resize(300, 300));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t colour = (x / 7 + y / 5) % 3 == 0 ? 0 : (x / 7 + y / 5) % 3 == 1 ? 0xFF3060C0u : 0x80F0A010u;
            const uint32_t ink = (x * 5 + y * 3) & 255;
            source.SetPixel(x, y, static_cast<typename TTiled::TStored>(kColour ? colour : ink | ((x ^ y) & 1)));
        }
    for (int y = 100; y < 240; ++y)
        for (int x = 90; x < 200; ++x)
            target.SetPixel(x, y, static_cast<typename TTiled::TStored>(kColour ? 0x60204080u + x : (x + y) & 255));
    TTransformPixelParam param;
    param.filter = filter;
    param.opacity = opacity;
    TransformTileImage(target, 150, 160, 0.5, 1.3, 1.6, source, param);
    return PixelHash(target);
}

TEST(TransformImage, RowWritesMatchPictures)
{
    EXPECT_EQ(TransformedHash<CImageTile32>(1, 255), 17011032383678910980ull);
    EXPECT_EQ(TransformedHash<CImageTile32>(0, 255), 11835288834794074106ull);
    EXPECT_EQ(TransformedHash<CImageTile32>(1, 180), 4355298808668810837ull);
    EXPECT_EQ(TransformedHash<CImageTile8>(1, 255), 14018109122417779467ull);
    EXPECT_EQ(TransformedHash<CImageTile8>(0, 255), 13192035902426559678ull);
    EXPECT_EQ(TransformedHash<CImageTile1>(1, 255), 3339378819967911449ull);
    EXPECT_EQ(TransformedHash<CImageTile1>(0, 255), 10706662572667861729ull);
}

}  // namespace
}  // namespace vorn
