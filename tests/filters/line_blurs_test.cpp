#include "filters/line_blurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/filter_area.h"

namespace vorn {
namespace {

TEST(MotionBlur, LengthOneAveragesFiveHalfPixelSamples)
{
    // Samples at -1, -1, 0, 0, +1 pixels (half steps rounded down).
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(20, 3));
    image.SetPixel(10, 1, 255);
    ASSERT_TRUE(MotionBlur8(WholeOf(20, 3), image, {1.0, 0.0}));
    EXPECT_EQ(image.GetPixel(8, 1), 0);
    EXPECT_EQ(image.GetPixel(9, 1), 51);
    EXPECT_EQ(image.GetPixel(10, 1), 102);
    EXPECT_EQ(image.GetPixel(11, 1), 102);
    EXPECT_EQ(image.GetPixel(12, 1), 0);
    EXPECT_EQ(image.GetPixel(10, 0), 0);

    CImageTile32 colour;
    EXPECT_TRUE(colour.Resize(20, 3));
    colour.SetPixel(10, 1, 0xFF336699);
    ASSERT_TRUE(MotionBlur32(WholeOf(20, 3), colour, {1.0, 0.0}));
    EXPECT_EQ(colour.GetPixel(9, 1), 0x33336699u);  // transparent samples lend no colour
    EXPECT_EQ(colour.GetPixel(10, 1), 0x66336699u);
}

TEST(MotionBlur, SamplesOnAbsentTilesAreLeftOut)
{
    // An opaque tile beside an empty one keeps its full alpha at the edge,
    // and smears into the empty tile as far as the samples reach it.
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(256, 128));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) image.SetPixel(x, y, 0xFF808080);
    ASSERT_TRUE(MotionBlur32(WholeOf(256, 128), image, {8.0, 0.0}));
    EXPECT_EQ(image.GetPixel(127, 5), 0xFF808080u);
    EXPECT_EQ(image.GetPixel(135, 5), 0xFF808080u);
    EXPECT_EQ(image.GetPixel(136, 5), 0u);
}

TEST(MotionBlur, ShortLengthsAndBadParametersKeepEveryPixel)
{
    for (const double length : {0.4, -5.0, std::nan("")}) {
        CImageTile32 image;
        EXPECT_TRUE(image.Resize(8, 8));
        image.SetPixel(3, 3, 0xFF112233);
        image.SetPixel(4, 3, 0x00112233);
        ASSERT_TRUE(MotionBlur32(WholeOf(8, 8), image, {length, std::nan("")}));
        EXPECT_EQ(image.GetPixel(3, 3), 0xFF112233u);
        EXPECT_EQ(image.GetPixel(4, 3), 0u);
    }
    // A length far beyond the image is held to it and still finishes.
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(16, 16));
    image.SetPixel(8, 8, 255);
    ASSERT_TRUE(MotionBlur8(WholeOf(16, 16), image, {1e12, 0.5}));
}

TEST(MotionBlur, SelectionWeighsTheResultAgainstTheSource)
{
    CImageTile8 image, mask;
    EXPECT_TRUE(image.Resize(20, 1));
    EXPECT_TRUE(mask.Resize(20, 1));
    image.SetPixel(10, 0, 255);
    mask.SetPixel(11, 0, 128);
    TFilterArea area = WholeOf(20, 1);
    area.mask = &mask;
    ASSERT_TRUE(MotionBlur8(area, image, {1.0, 0.0}));
    EXPECT_EQ(image.GetPixel(10, 0), 255);
    EXPECT_EQ(image.GetPixel(11, 0), 128 * 102 / 255);
    EXPECT_EQ(image.GetPixel(9, 0), 0);
}

// A target that starts a tile or more left of or above the image (the
// selection's bounds on a layer moved right or down) blurs the image as a
// target cut to it does, and writes nothing outside the image's tiles.
TEST(LineBlurs, ATargetBeyondTheTopLeftIsCutToTheImage)
{
    const std::function<bool(const TFilterArea&, CImageTile8&)> blurs[] = {
        [](const TFilterArea& area, CImageTile8& image) { return MotionBlur8(area, image, {6.0, 0.7}); },
        [](const TFilterArea& area, CImageTile8& image) { return RadialBlur8(area, image, {9.0, 40, 30}); },
    };
    for (const auto& blur : blurs)
        for (const NRECT target : {NRECT(-300, 0, 556, 256), NRECT(0, -300, 256, 556), NRECT(-130, -260, 400, 400)}) {
            SCOPED_TRACE(testing::Message() << target.x << "," << target.y);
            CImageTile8 cut, beyond;
            EXPECT_TRUE(cut.Resize(256, 256));
            for (int y = 0; y < 256; y += 3) cut.SetPixel(0, y, 255), cut.SetPixel(y, 0, 200), cut.SetPixel(200, y, 90);
            EXPECT_TRUE(beyond.CopyFrom(cut));
            ASSERT_TRUE(blur(WholeOf(256, 256), cut));
            TFilterArea area;
            area.rect = target;
            ASSERT_TRUE(blur(area, beyond));
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) ASSERT_EQ(beyond.GetPixel(x, y), cut.GetPixel(x, y)) << x << "," << y;
        }
}

TEST(RadialBlur, CentreStaysAndTheBlurGrowsOutwards)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(100, 100));
    for (int x = 0; x < 100; x += 2) image.SetPixel(x, 50, 200);
    ASSERT_TRUE(RadialBlur8(WholeOf(100, 100), image, {30.0, 50, 50}));
    EXPECT_EQ(image.GetPixel(50, 50), 200);
    // Near the centre the line is short; at the edge it spans 2 N + 1
    // samples along the row, which averages the stripes.
    EXPECT_EQ(image.GetPixel(51, 50), 0);
    EXPECT_NEAR(image.GetPixel(99, 50), 100, 15);
    EXPECT_NEAR(image.GetPixel(98, 50), 100, 15);

    CImageTile32 colour;
    EXPECT_TRUE(colour.Resize(10, 10));
    colour.SetPixel(4, 4, 0x00FF0000);
    colour.SetPixel(5, 5, 0xFF00FF00);
    ASSERT_TRUE(RadialBlur32(WholeOf(10, 10), colour, {5.0, 4, 4}));
    EXPECT_EQ(colour.GetPixel(4, 4), 0u);
}

TEST(RadialBlur, AFarCentreStaysAtTheFullStrength)
{
    CImageTile8 near, far;
    EXPECT_TRUE(near.Resize(40, 1));
    EXPECT_TRUE(far.Resize(40, 1));
    for (int x = 0; x < 40; x += 3) near.SetPixel(x, 0, 255), far.SetPixel(x, 0, 255);
    ASSERT_TRUE(RadialBlur8(WholeOf(40, 1), near, {4.0, -100, 0}));
    ASSERT_TRUE(RadialBlur8(WholeOf(40, 1), far, {4.0, -2000000000, 0}));
    for (int x = 0; x < 40; ++x) EXPECT_EQ(near.GetPixel(x, 0), far.GetPixel(x, 0)) << x;
}

}  // namespace
}  // namespace vorn
