/*
 * Pins the measures taken on single pixels and the byte-order helpers to small worked values,
 * mostly at points where truncation or an ignored channel shows.
 */
#include "foundation/pixel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorn {
namespace {

TEST(PixelMeasures, LuminanceOfPrimariesTruncates)
{
    // White gives 255 although the three primaries add up to only 76 + 149 + 29 = 254, so the
    // channels must be summed before the fraction is dropped.
    struct Case { TBpp32 c; int lum; } cases[] = {
        {0xFFFFFFFF, 255}, {0xFF000000, 0}, {0x00FF0000, 76},
        {0x0000FF00, 149}, {0x000000FF, 29},
    };
    for (auto& k : cases) EXPECT_EQ(RgbLuminance(k.c), k.lum) << std::hex << k.c;
}

TEST(PixelMeasures, AverageLightnessDistance)
{
    EXPECT_EQ(RgbAverage(0x00FF0100), 85);         // 256 / 3 truncated
    EXPECT_EQ(RgbLightness(0x00FF0010), 127);      // (255 + 0) / 2
    EXPECT_EQ(RgbDistanceSq(0xFF102030, 0x00001020), 16 * 16 * 3);
}

TEST(PixelMeasures, DifferenceNeverHidesAChange)
{
    // A step of 1 in a single channel has to show; averaging over the channels would truncate it
    // to 0.
    EXPECT_EQ(PixelDifference32(0x10203040, 0x10203041), 1);
    EXPECT_EQ(PixelDifference32(0x10203040, 0x10203040), 0);
    EXPECT_EQ(PixelDifference32(0xFFFFFFFF, 0x00000000), 255);
    EXPECT_EQ(PixelDifference8(10, 250), 240);
    // Only the lowest bit counts: 2 has it clear like 0, while 3 has it set.
    EXPECT_EQ(PixelDifference1(2, 0), 0);
    EXPECT_EQ(PixelDifference1(3, 0), 255);
}

TEST(PixelValues, SwapsAndMakers)
{
    TBpp32 c = 0x11223344;
    SwapRedBlue(c);
    EXPECT_EQ(c, 0x11443322u);
    uint8_t bytes[4] = {1, 2, 3, 4};
    SwapRedBlueBytes(bytes);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(MakeWord16(0x34, 0x12), 0x1234);

    // A length of 3 leaves the bytes in their order, while 8 reverses them.
    uint8_t three[3] = {1, 2, 3};
    SwapBytes(three, 3);
    EXPECT_EQ(0, std::memcmp(three, "\x01\x02\x03", 3));
    uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SwapBytes(eight, 8);
    EXPECT_EQ(0, std::memcmp(eight, "\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    uint32_t v = 0x01020304;
    SwapBytes32If(&v, false);
    EXPECT_EQ(v, 0x01020304u);
    SwapBytes32If(&v, true);
    EXPECT_EQ(v, 0x04030201u);
}

}  // namespace
}  // namespace vorn
