/*
 * Runs the noise filters in place on 32-bit, 8-bit and 1-bit tile images and reads the pixels
 * back. An area covers the whole image until a mask is attached to it. The draws depend on a seed
 * shared by the filters, so the cases that look at noise set it first and see the same pixels in
 * each run.
 */
#include "filters/noise.h"

#include <gtest/gtest.h>

#include "support/filter_area.h"

namespace vorn {
namespace {

TEST(Noise, StrengthOneChangesNothing)
{
    CImageTile32 colour;
    EXPECT_TRUE(colour.Resize(40, 40));
    colour.SetPixel(3, 3, 0xFF102030);
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(40, 40));
    ink.SetPixel(5, 5, 77);
    ASSERT_TRUE(FilterNoise32(WholeOf(40, 40), colour, 1.0, kNoiseRgb));
    ASSERT_TRUE(FilterNoise8(WholeOf(40, 40), ink, 0.3));
    EXPECT_EQ(colour.GetPixel(3, 3), 0xFF102030u);
    EXPECT_EQ(ink.GetPixel(5, 5), 77);
    EXPECT_EQ(ink.CountTiles(), 1);
}

TEST(Noise, DrawsSpreadOverTheStrengthAndRepeatWithTheSeed)
{
    SetNoiseSeed(1234);
    CImageTile8 first, second;
    EXPECT_TRUE(first.Resize(64, 64));
    first.Fill(128);
    EXPECT_TRUE(second.CopyFrom(first));
    ASSERT_TRUE(FilterNoise8(WholeOf(64, 64), first, 32));
    // The seed is not set again here, so equal images also show that the first call does not move
    // the sequence on for the second.
    ASSERT_TRUE(FilterNoise8(WholeOf(64, 64), second, 32));
    int lowest = 255, highest = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(first.GetPixel(x, y), second.GetPixel(x, y));
            lowest = std::min<int>(lowest, first.GetPixel(x, y));
            highest = std::max<int>(highest, first.GetPixel(x, y));
        }
    // Strength 32 gives the offsets -16 to 15, so 128 becomes 112 to 143. Over 4096 pixels each
    // offset is expected about 128 times, so both extremes turn up.
    EXPECT_EQ(lowest, 128 - 16);
    EXPECT_EQ(highest, 128 + 15);
}

TEST(Noise, GreyDrawsOnceAndTransparentPixelsStay)
{
    SetNoiseSeed(99);
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(64, 64));
    // Column 0 has alpha 0 but a colour of its own, so a change to hidden colour would show.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.SetPixel(x, y, x == 0 ? 0x00112233 : 0xFF808080);
    ASSERT_TRUE(FilterNoise32(WholeOf(64, 64), image, 100, kNoiseGrey));
    bool changed = false;
    for (int y = 0; y < 64; ++y) {
        EXPECT_EQ(image.GetPixel(0, y), 0x00112233u);
        for (int x = 1; x < 64; ++x) {
            const TBpp32 p = image.GetPixel(x, y);
            ASSERT_EQ(RedOf(p), GreenOf(p));
            ASSERT_EQ(RedOf(p), BlueOf(p));
            ASSERT_EQ(AlphaOf(p), 255);
            changed |= p != 0xFF808080u;
        }
    }
    EXPECT_TRUE(changed);
}

TEST(Noise, BitFlipsAreCappedAtHalfAndFollowTheSelection)
{
    SetNoiseSeed(5);
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(128, 128));
    ASSERT_TRUE(FilterNoise1(WholeOf(128, 128), bits, 512));
    int set = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) set += bits.GetPixel(x, y);
    // At one half about 8192 of the 16384 bits flip, with a standard deviation of 64; flipping
    // every bit would give 16384.
    EXPECT_NEAR(set, 128 * 128 / 2, 600);

    // Only where the selection is at least 128.
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(128, 128));
    for (int x = 0; x < 128; ++x) mask.SetPixel(x, 0, x < 64 ? 255 : 127);
    CImageTile1 masked;
    EXPECT_TRUE(masked.Resize(128, 128));
    TFilterArea area = WholeOf(128, 128);
    area.mask = &mask;
    ASSERT_TRUE(FilterNoise1(area, masked, 512));
    int inside = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            if (y > 0 || x >= 64) ASSERT_EQ(masked.GetPixel(x, y), 0) << x << "," << y;
            inside += masked.GetPixel(x, y);
        }
    EXPECT_GT(inside, 10);

    // A mask left at zero selects nothing, so even strength 200 must keep the ink.
    CImageTile8 inkMask;
    EXPECT_TRUE(inkMask.Resize(8, 1));
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(8, 1));
    ink.Fill(100);
    area = WholeOf(8, 1);
    area.mask = &inkMask;
    ASSERT_TRUE(FilterNoise8(area, ink, 200));
    for (int x = 0; x < 8; ++x) EXPECT_EQ(ink.GetPixel(x, 0), 100);
}

}  // namespace
}  // namespace vorn
