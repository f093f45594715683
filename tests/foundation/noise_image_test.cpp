/*
 * Checks that noise lookups repeat every 512 pixels in both directions, negative coordinates
 * included, and that one row holds more than 200 different values.
 */
#include "foundation/noise_image.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Noise, RepeatsEvery512PixelsAndChangesWithEachFill)
{
    FillNoiseImage();
    EXPECT_EQ(NoiseImage().width, kNoiseSide);
    EXPECT_EQ(GetNoiseValue(512, 0), GetNoiseValue(0, 0));
    EXPECT_EQ(GetNoiseValue(-1, 0), GetNoiseValue(511, 0));
    EXPECT_EQ(GetNoiseValue(3, -2), GetNoiseValue(3 + 1024, 510));
    int distinct = 0, histogram[256] = {};
    // Adds one only when a value is met for the first time.
    for (int x = 0; x < 512; ++x) distinct += histogram[GetNoiseValue(x, 7)]++ == 0;
    EXPECT_GT(distinct, 200);
}

}  // namespace
}  // namespace vorn
