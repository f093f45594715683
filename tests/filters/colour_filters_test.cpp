/*
 * Runs the colour filters on small tiled images and compares single pixels with values worked out
 * by hand or by the blend functions. WholeOf gives the area a filter walks, and a test may add a
 * mask, the mask's offset or a progress callback before the call. The filters change the image in
 * place, so later steps in a test start from earlier results unless a pixel is set again. Tile
 * counts are checked too, because a filter may have to create tiles or free them.
 */
#include "filters/colour_filters.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/colour_model.h"
#include "foundation/pixel_blend.h"
#include "support/filter_area.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

TEST(ColourFilters, TablesReachSelectedVisiblePixelsOnly)
{
    // Opaque at (1, 1) and (200, 1), transparent with colour bits at (2, 1);
    // the mask selects (1, 1) fully and (200, 1) by half.
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 200));
    image.SetPixel(1, 1, 0xFF102030);
    image.SetPixel(2, 1, 0x00102030);
    image.SetPixel(200, 1, 0xFF102030);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 200));
    mask.SetPixel(1, 1, 255);
    mask.SetPixel(200, 1, 128);
    TFilterArea area = WholeOf(300, 200);
    area.mask = &mask;
    // The three numbers scale red, green and blue out of 255: 0x10 becomes 0, 0x20 stays, and blue
    // 48 x 128 / 255 = 24.09 is cut to 24, or 0x18.
    ASSERT_TRUE(FilterChannel32(area, image, 0, 255, 128));
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF002018u);
    EXPECT_EQ(image.GetPixel(2, 1), 0x00102030u);
    // Half selection mixes the filtered colour into the old one at strength 128, so the expected
    // value comes from the same blend function.
    TBpp32 half = 0xFF102030;
    BlendMix32(half, 0xFF002018, 128);
    EXPECT_EQ(image.GetPixel(200, 1), half);
    // The two pixels at x 1 and 2 share a tile and the one at 200 has its own; the empty rest of
    // the image must not gain tiles.
    EXPECT_EQ(image.CountTiles(), 2);
}

TEST(ColourFilters, AnOffsetMaskIsReadThroughTheOffset)
{
    // The layer lies at (-5, 3) on the canvas: layer pixel (10, 10) is mask
    // pixel (5, 13).
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(64, 64));
    image.SetPixel(10, 10, 0xFF808080);
    image.SetPixel(11, 10, 0xFF808080);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(64, 64));
    mask.SetPixel(5, 13, 255);
    TFilterArea area = WholeOf(64, 64);
    area.mask = &mask;
    area.maskOffsetX = -5;
    area.maskOffsetY = 3;
    // With two levels, 0x80 = 128 is the first value of the upper half and turns white, which
    // makes the selected pixel easy to tell from its neighbour.
    ASSERT_TRUE(FilterPoster32(area, image, 2));
    EXPECT_EQ(image.GetPixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(11, 10), 0xFF808080u);
}

TEST(ColourFilters, EightBitTablesInkEmptyAreasAndFreeEmptiedTiles)
{
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(300, 130));
    image.SetPixel(5, 5, 40);
    TFilterLevelParam p;
    // An output floor of 7 turns 0 into 7, so areas without a tile have to be inked as well. One
    // tile exists beforehand and six cover the image afterwards.
    p.outLow = 7;
    ASSERT_TRUE(FilterLevel8(WholeOf(300, 130), image, p));
    EXPECT_EQ(image.GetPixel(299, 129), 7);
    EXPECT_EQ(image.CountTiles(), 6);
    // Output 0 everywhere: every tile empties and is freed.
    p.outLow = 0;
    p.outHigh = 0;
    ASSERT_TRUE(FilterLevel8(WholeOf(300, 130), image, p));
    EXPECT_EQ(image.CountTiles(), 0);
}

TEST(ColourFilters, ProgressCancelStopsTheWalk)
{
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(512, 512));
    image.Fill(9);
    int reports = 0;
    TFilterArea area = WholeOf(512, 512);
    // The third report returns false. Exactly three reports in the end means that the callback is
    // not asked again once it has refused.
    area.progress = [&](TProgressInfo) { return ++reports < 3; };
    EXPECT_FALSE(FilterPoster8(area, image, 2));
    EXPECT_EQ(reports, 3);
}

TBpp32 Hsv(TBpp32 p, double h, double s, double v)
{
    // A one-pixel image lets a single colour go through the real filter. EXPECT is used because
    // ASSERT cannot leave a function that returns a value.
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(1, 1));
    image.SetPixel(0, 0, p);
    FilterHSV32(WholeOf(1, 1), image, {h, s, v});
    return image.GetPixel(0, 0);
}

// The dialog's sliders at rest, or the hue at a full turn, change no pixel,
// although the integer model's round trip moves some colours by a few levels.
TEST(ColourFilters, HsvAtRestLeavesEveryColour)
{
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(256, 256));
    // Red follows x and green follows y, so the 65536 pixels are all different colours, with blue
    // varied across them.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.SetPixel(x, y, 0xFF000000u | x << 16 | y << 8 | ((x * 7 + y * 13) & 255));
    const std::vector<TBpp32> before = Pixels(image);
    for (const double hue : {0.0, 360.0, -720.0}) {
        SCOPED_TRACE(hue);
        // The image is filtered again in each round without being refilled; that works because a
        // correct round changes nothing.
        ASSERT_TRUE(FilterHSV32(WholeOf(256, 256), image, {hue, 1.0, 1.0}));
        const std::vector<TBpp32> after = Pixels(image);
        int moved = 0;
        for (size_t i = 0; i < after.size(); ++i) moved += after[i] != before[i];
        EXPECT_EQ(moved, 0);
    }
}

TEST(ColourFilters, ReductionFactorsInThousandths)
{
    // 1000 - 10 p where the factor came out exact or above, else one less.
    const std::set<int> exact = {0,  7,  8,  9,  10, 11, 12, 20, 21, 22, 23, 24, 25, 33, 34,
                                 35, 36, 37, 45, 46, 47, 48, 49, 50, 55, 56, 61, 62, 68, 74};
    // For example, 7 is in the set and gives 930, while 1 is not and gives 989 instead of 990.
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(FactorThousandths(ReductionFactor(p)), exact.count(p) ? 1000 - 10 * p : 999 - 10 * p) << p;
}

TEST(ColourFilters, HsvScalesByTheThousandths)
{
    // A grey of 200 at 989, 930 and 500 thousandths of its value.
    EXPECT_EQ(Hsv(0xFFC8C8C8, 0, 1.0, ReductionFactor(1)), 0xFFC5C5C5u);
    EXPECT_EQ(Hsv(0xFFC8C8C8, 0, 1.0, ReductionFactor(7)), 0xFFBABABAu);
    EXPECT_EQ(Hsv(0xFFC8C8C8, 123, 1.0, ReductionFactor(50)), 0xFF646464u);
    // A full turn, and the factors held at the model's ends or 0.
    EXPECT_EQ(Hsv(0x80336699, 360, 1.0, 1.0), 0x80336699u);
    EXPECT_EQ(Hsv(0x80336699, -720, 1.0, 1.0), 0x80336699u);
    EXPECT_EQ(Hsv(0xFF336699, 0, 1.0, 0.0), 0xFF000000u);
    EXPECT_EQ(Hsv(0xFFFFFFFF, 0, 50.0, 50.0), 0xFFFFFFFFu);
    // A negative saturation factor is held at 0, which leaves a grey at the colour's value, its
    // largest channel 0x99.
    EXPECT_EQ(Hsv(0xFF336699, 0, -1.0, 1.0), 0xFF999999u);
}

TEST(ColourFilters, HsvTurnsAFaintColourGrey)
{
    const TBpp32 faint = 0xFFFFFEFE;
    int h = 0, s = 0, v = 0;
    RgbToHsvInt(faint, h, s, v);
    // Makes sure the colour has some saturation to lose; with none the next check would prove
    // nothing.
    ASSERT_GT(s, 0);
    // A reduction by 99 leaves 9 thousandths, which cuts the small saturation to 0. The value
    // stays at 255, so the grey is white.
    EXPECT_EQ(Hsv(faint, 0, ReductionFactor(99), 1.0), 0xFFFFFFFFu);
    EXPECT_EQ(Hsv(0xFFFF0000, 120, 1.0, 1.0), 0xFF00FF00u);
}

TEST(ColourFilters, BalanceWeightCarriesFromOneDirectionToTheNext)
{
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(4, 1));
    image.SetPixel(0, 0, 0xFF808080);  // lightness 128: weight 128
    image.SetPixel(1, 0, 0xFFFFFFFF);  // too light
    image.SetPixel(2, 0, 0xFF010101);  // too dark
    image.SetPixel(3, 0, 0x00808080);  // transparent
    TFilterBalanceParam p;
    p.red = 255;
    p.blue = 255;
    ASSERT_TRUE(FilterBalance32(WholeOf(4, 1), image, p));
    // Red is mixed first and blue second, and blue starts from the weight red left, 63, rather
    // than from 128. Equal settings therefore give unequal strengths, and swapping the two steps
    // would change the result.
    TBpp32 expected = 0xFF808080;
    BlendMix32(expected, 0xFFFF0000, 63);  // (128 x 255) >> 9
    BlendMix32(expected, 0xFF0000FF, 31);  // (63 x 255) >> 9
    EXPECT_EQ(image.GetPixel(0, 0), expected);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF010101u);
    EXPECT_EQ(image.GetPixel(3, 0), 0x00808080u);

    TFilterBalanceParam cyan;
    cyan.cyan = 900;  // held at 255
    cyan.mode = kBalanceSubtract;
    // The first run has already coloured this pixel, so it is set back to the grey whose weight is
    // known.
    image.SetPixel(0, 0, 0xFF808080);
    ASSERT_TRUE(FilterBalance32(WholeOf(4, 1), image, cyan));
    expected = 0xFF808080;
    BlendSub32(expected, 0xFF00FFFF, 63);
    EXPECT_EQ(image.GetPixel(0, 0), expected);
    // Guards the expectation itself: subtracting cyan must really lower green, or the comparison
    // above could pass with nothing done.
    EXPECT_LT(GreenOf(expected), 0x80);
}

}  // namespace
}  // namespace vorn
