#include <gtest/gtest.h>

#include <cmath>

#include "commands/transform_image.h"

namespace vorn {
namespace {

TEST(TransformImage, PlacesTurnsAndScalesAboutTheCentre)
{
    // Angle 0, scale 1: a 4 x 2 source centred at (10, 20) covers (8, 19) ..
    // (11, 20).
    CImageTile8 source;
    source.Resize(4, 2);
    source.SetPixel(0, 0, 200);
    source.SetPixel(3, 1, 255);
    CImageTile8 target;
    target.Resize(40, 40);
    TTransformPixelParam param;
    TransformTileImage(target, 10, 20, 0, 1, 1, source, param);
    EXPECT_EQ(target.GetPixel(8, 19), 200);
    EXPECT_EQ(target.GetPixel(11, 20), 255);
    EXPECT_EQ(target.GetPixel(7, 19), 0);

    // A quarter turn sends the source's top-left corner to the upper right
    // of the centre: clockwise on screen.
    CImageTile8 turned;
    turned.Resize(40, 40);
    TransformTileImage(turned, 20, 20, M_PI / 2, 1, 1, source, param);
    EXPECT_EQ(turned.GetPixel(20, 18), 200);
    EXPECT_EQ(turned.GetPixel(19, 21), 255);

    // Scale x 2 without filtering draws each source column twice.
    CImageTile1 bits;
    bits.Resize(4, 1);
    bits.SetPixel(1, 0, 1);
    CImageTile1 wide;
    wide.Resize(20, 4);
    TransformTileImage(wide, 10, 2, 0, 2, 1, bits, param);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(wide.GetPixel(x, 1), x == 8 || x == 9 ? 1 : 0) << x;
}

TEST(TransformImage, FilteredColoursKeepTheirHueAndLoseAlphaAtEdges)
{
    CImageTile32 source;
    source.Resize(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) source.SetPixel(x, y, 0xFF3060C0);
    CImageTile32 target;
    target.Resize(20, 20);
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

}  // namespace
}  // namespace vorn
