/*
 * Checks the writers that put one source pixel of 32, 8 or 1 bits into a plain or tiled image.
 * Plain targets are overwritten, while tiled ones build up: the 1-bit and 8-bit tile tests write
 * the same pixel repeatedly to show that ink stays and that empty ink allocates no tile.
 */
#include "foundation/quad_pixels.h"

#include <gtest/gtest.h>

#include "foundation/image32.h"

namespace vorn {
namespace {

TEST(QuadPixels, PlainTargets)
{
    CImage32 image(4, 1);
    image.Fill(0);
    TQuadPixelParam param;
    param.colour = 0xFF123456;
    QuadPixel32(image, 0, 0, 0xFF00FF00, param);
    // The 8-bit value becomes the alpha and the parameter supplies the colour, so 0x80 with
    // 0xFF123456 gives 0x80123456.
    QuadPixel8To32(image, 1, 0, 0x80, param);
    QuadPixel1To32(image, 2, 0, 1, param);
    QuadPixel1To32(image, 3, 0, 2, param);  // only the low bit counts
    QuadPixel32(image, 9, 0, 0xFFFFFFFF, param);  // outside: nothing
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(1, 0), 0x80123456u);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF123456u);
    EXPECT_EQ(AlphaOf(image.GetPixel(3, 0)), 0);
}

TEST(QuadPixels, TiledTargetsOnlyAddInk)
{
    TQuadPixelParam param;
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(256, 256));
    QuadPixelTile1(bits, 5, 5, 0, param);
    EXPECT_EQ(bits.CountTiles(), 0);  // a clear bit creates no tile
    QuadPixelTile1(bits, 5, 5, 1, param);
    EXPECT_EQ(bits.GetPixel(5, 5), 1);
    QuadPixelTile1(bits, 5, 5, 0, param);
    EXPECT_EQ(bits.GetPixel(5, 5), 1);

    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(256, 256));
    QuadPixelTile8(ink, 130, 3, 0, param);
    EXPECT_EQ(ink.CountTiles(), 0);
    QuadPixelTile8(ink, 130, 3, 128, param);
    EXPECT_EQ(ink.GetPixel(130, 3), 128);
    // The second write covers part of what the first left open: 48896 / 255 is about 191.7, cut to
    // 191.
    QuadPixelTile8(ink, 130, 3, 128, param);
    EXPECT_EQ(ink.GetPixel(130, 3), 191);  // (128·255 + 127·128) / 255

    CImageTile32 colour;
    EXPECT_TRUE(colour.Resize(256, 256));
    param.opacity = 255;
    // An opaque source at full opacity reaches the empty tile unchanged.
    QuadPixelTile32(colour, 1, 1, 0xFF00FF00, param);
    EXPECT_EQ(colour.GetPixel(1, 1), 0xFF00FF00u);
}

}  // namespace
}  // namespace vorn
