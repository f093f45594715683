/*
 * Fills small polygons into blank tile images and compares the painted pixels with coverage worked
 * out by hand. The cases go from whole-pixel edges through slivers and sub-scanlines to the two
 * winding rules and the outlines that are refused. One fill parameter object may serve several
 * calls in a case: its options stay as set until changed, and the fill reports the painted area
 * back in its dirty rectangle.
 */
#include "filters/shape_raster.h"
#include "foundation/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// The last point is not a repeat of the first: the fill closes the outline itself.
CShape Polygon(std::initializer_list<CVector2<double>> points)
{
    CShape s;
    s.points = points;
    return s;
}

// A negative y1 means down to the image's height. Any non-zero pixel counts, so the image has to
// start out blank.
int CountPainted(const CImageTile32& image, int y0 = 0, int y1 = -1)
{
    int n = 0;
    for (int y = y0; y < (y1 < 0 ? image.height : y1); ++y)
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y) != 0;
    return n;
}

TEST(ShapeRaster, HardSquareCoversItsPixelsExactly)
{
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(40, 40));
    TShapeFillParam param;
    ASSERT_TRUE(FillShapePolygon32(image, Polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}), 0xFF112233, 255, param));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // The far edges are exclusive: 10 to 20 covers pixels 10 to 19, so squares that share
            // an edge would not overlap.
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            ASSERT_EQ(image.GetPixel(x, y), inside ? 0xFF112233u : 0u) << x << "," << y;
        }
    EXPECT_EQ(param.dirty.x, 10);
    EXPECT_EQ(param.dirty.y, 10);
}

// A hard sliver in the right half of pixel 10 rounds to pixel 11, in its
// own rows, with and without sub-scanlines.
TEST(ShapeRaster, HardSliverRoundsToThePixelAfterIt)
{
    for (const bool subSampled : {false, true}) {
        SCOPED_TRACE(subSampled);
        CImageTile32 image;
        EXPECT_TRUE(image.Resize(40, 40));
        TShapeFillParam param;
        param.subSampled = subSampled;
        // Both edges, 10.55 and 10.65, round to 11, so the span has no width left, yet one pixel
        // is expected in each of the rows 10 to 12.
        ASSERT_TRUE(FillShapePolygon32(image, Polygon({{10.55, 10}, {10.65, 10}, {10.65, 13}, {10.55, 13}}), 0xFF112233,
                                       255, param));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x == 11 && y >= 10 && y < 13;
                ASSERT_EQ(image.GetPixel(x, y), inside ? 0xFF112233u : 0u) << x << "," << y;
            }
    }
}

TEST(ShapeRaster, SubScanlinesGiveHalfCoverage)
{
    // The lower half of row 10 lies inside: two of four sub-scanlines.
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(40, 40));
    TShapeFillParam param;
    param.subSampled = true;
    ASSERT_TRUE(FillShapePolygon32(image, Polygon({{0, 10.5}, {30, 10.5}, {30, 20}, {0, 20}}), 0xFF000000, 255, param));
    // Two of four sub-scanlines give 255 * 2 / 4 = 127, rounded down.
    EXPECT_EQ(AlphaOf(image.GetPixel(5, 10)), 127);
    EXPECT_EQ(AlphaOf(image.GetPixel(5, 11)), 255);
    EXPECT_EQ(image.GetPixel(5, 9), 0u);

    // In the 1-bit fill a quarter stays clear and three quarters set.
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(40, 40));
    // The top edge at 10.75 leaves one of four sub-scanlines in row 10, and the bottom edge at
    // 20.75 leaves three in row 20. The parameter still has sub-scanlines switched on.
    ASSERT_TRUE(FillShapePolygon1(bits, Polygon({{0, 10.75}, {30, 10.75}, {30, 20.75}, {0, 20.75}}), 1, 255, param));
    EXPECT_EQ(bits.GetPixel(5, 10), 0);
    EXPECT_EQ(bits.GetPixel(5, 20), 1);
}

TEST(ShapeRaster, EvenOddLeavesTheStarsCentreNonZeroFillsIt)
{
    CShape star;
    for (int k = 0; k < 5; ++k) {
        // Steps of 144 degrees join every second corner, so the outline winds twice around the
        // centre and once around each tip. An even count is outside under even-odd but inside
        // under non-zero.
        const double a = -kPi / 2 + k * 4 * kPi / 5;
        star.points.push_back({50 + 40 * std::cos(a), 50 + 40 * std::sin(a)});
    }
    CImageTile32 evenOdd, nonZero;
    EXPECT_TRUE(evenOdd.Resize(100, 100));
    EXPECT_TRUE(nonZero.Resize(100, 100));
    TShapeFillParam param;
    ASSERT_TRUE(FillShapePolygon32(evenOdd, star, 0xFF000000, 255, param));
    ASSERT_TRUE(FillShapePolygon32NonZero(nonZero, star, 0xFF000000, 255, param));
    EXPECT_EQ(evenOdd.GetPixel(50, 52), 0u);
    EXPECT_EQ(nonZero.GetPixel(50, 52), 0xFF000000u);
    EXPECT_EQ(evenOdd.GetPixel(50, 15), 0xFF000000u);
}

TEST(ShapeRaster, RefusedOutlinesAndRows)
{
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(600, 100));
    TShapeFillParam param;
    // Refused in turn are two points, an outline wholly above the image and a coordinate that is
    // not a number. None of them may paint anything.
    EXPECT_FALSE(FillShapePolygon32(image, Polygon({{0, 0}, {10, 10}}), 0xFF000000, 255, param));
    EXPECT_FALSE(FillShapePolygon32(image, Polygon({{0, -20}, {10, -20}, {10, -5}}), 0xFF000000, 255, param));
    EXPECT_FALSE(FillShapePolygon32(image, Polygon({{0, NAN}, {10, 5}, {10, 50}}), 0xFF000000, 255, param));
    EXPECT_EQ(CountPainted(image), 0);
    // Alternate rows: only the even ones.
    param.everyOtherRow = true;
    ASSERT_TRUE(FillShapePolygon32(image, Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0xFF000000, 255, param));
    EXPECT_EQ(CountPainted(image, 0, 1), 10);
    EXPECT_EQ(CountPainted(image, 1, 2), 0);
    // A comb of 130 teeth crosses its middle rows 260 times: the fill
    // stops there.
    CShape comb;
    // A row between 40 and 90 meets 130 falling edges, 129 rising ones and the closing edge at x =
    // 0, which makes 260.
    for (int k = 0; k < 130; ++k) {
        comb.points.push_back({k * 4.0, 40});
        comb.points.push_back({k * 4.0 + 2, 90});
    }
    comb.points.push_back({520, 95});
    comb.points.push_back({0, 95});
    param.everyOtherRow = false;
    EXPECT_FALSE(FillShapePolygon32(image, comb, 0xFF000000, 255, param));
}

}  // namespace
}  // namespace vorn
