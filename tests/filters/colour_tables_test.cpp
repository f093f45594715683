/*
 * Checks the 256-entry tables that map an old channel value to a new one, for levels, posterizing,
 * channel scaling and tone curves. Each maker fills a table passed in by the caller, and Identity
 * is the yardstick for settings that must change nothing. Results are cut down to whole numbers
 * rather than rounded, and settings outside their range are held at its ends, so several expected
 * values look one lower than plain arithmetic suggests.
 */
#include "filters/colour_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

TLookupTable Identity()
{
    TLookupTable t;
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
    return t;
}

TEST(ColourTables, ResetParametersGiveTheIdentity)
{
    TLookupTable level, poster, channel;
    MakeLevelTable(TFilterLevelParam(), level);
    // As many levels as there are byte values, and a scale of 255 out of 255, are the neutral
    // settings.
    MakePosterTable(256, poster);
    MakeChannelTable(255, channel);
    EXPECT_EQ(level, Identity());
    EXPECT_EQ(poster, Identity());
    EXPECT_EQ(channel, Identity());
}

TEST(ColourTables, SwappedOutputsInvertWithTheRoundedUpQuotientsOneLower)
{
    TFilterLevelParam p;
    p.outLow = 255;
    p.outHigh = 0;
    TLookupTable t;
    MakeLevelTable(p, t);
    EXPECT_EQ(t[0], 255);
    EXPECT_EQ(t[255], 0);
    int firstLower = -1;
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(t[i] == 255 - i || t[i] == 254 - i) << i;
        if (t[i] == 254 - i && firstLower < 0) firstLower = i;
    }
    // Up to 131 the inversion is exact. 132 is the first to give 122 instead of 123, because its
    // result falls just short of the whole number and is cut.
    EXPECT_EQ(firstLower, 132);
}

TEST(ColourTables, LevelsRefuseWhatWouldDivideByZeroOrOverflow)
{
    // Equal ends, gamma 0 or not a number, outputs beyond a byte: a table
    // that stays monotone in 0..255 instead of a division by zero.
    const TFilterLevelParam cases[] = {
        {100, 128, 100, 0, 255, 1.0},    {255, 128, 255, 0, 255, 1.0},
        {0, 128, 255, 0, 255, 0.0},      {0, 128, 255, 0, 255, std::numeric_limits<double>::quiet_NaN()},
        {-50, 128, 900, -20, 4000, 1.0},
    };
    for (const TFilterLevelParam& p : cases) {
        TLookupTable t;
        MakeLevelTable(p, t);
        // Each entry is compared with the one before, which catches values that wrap around in a
        // byte as well as wild ones.
        for (int i = 1; i < 256; ++i) EXPECT_GE(t[i], t[i - 1]) << p.inLow << " " << p.gamma;
    }
    TLookupTable t;
    MakeLevelTable(cases[0], t);
    // With both input ends at 100 the ramp shrinks to a step: 100 still gives the low output and
    // 101 already the high one.
    EXPECT_EQ(t[100], 0);
    EXPECT_EQ(t[101], 255);
    MakeLevelTable(cases[4], t);
    // Inputs -50 and 900 and outputs -20 and 4000 are held at 0 and 255, which leaves the neutral
    // setting.
    EXPECT_EQ(t, Identity());
}

TEST(ColourTables, GammaBrightensOrDarkensTheMiddle)
{
    TFilterLevelParam p;
    TLookupTable t;
    p.gamma = 2.0;
    MakeLevelTable(p, t);
    // Gamma 2 takes the square root: 64 / 255 gives about 0.501, times 255 is 127.75, cut to 127.
    EXPECT_EQ(t[64], static_cast<int>(255 * std::sqrt(64.0 / 255)));
    p.gamma = 0.5;
    MakeLevelTable(p, t);
    // Gamma 0.5 squares instead: 128 x 128 / 255 = 64.25, cut to 64.
    EXPECT_EQ(t[128], static_cast<int>(255 * (128.0 / 255) * (128.0 / 255)));
}

TEST(ColourTables, PosterLevels)
{
    TLookupTable t;
    MakePosterTable(45, t);
    // Level 2 of 45 is output as 2 x 255 / 44 = 11.59, cut to 11; level 3 would have given 17.
    EXPECT_EQ(t[17], 11);  // the quotient 2.999... truncates to level 2
    MakePosterTable(2, t);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[i], i < 128 ? 0 : 255) << i;
    MakePosterTable(4, t);
    EXPECT_EQ(t[0], 0);
    // 100 falls into the second of four steps, whose output is 1 x 255 / 3 = 85.
    EXPECT_EQ(t[100], 85);
    EXPECT_EQ(t[150], 170);
    EXPECT_EQ(t[255], 255);
    // Counts outside 2..256 are held at the ends.
    TLookupTable held;
    MakePosterTable(0, t);
    MakePosterTable(2, held);
    EXPECT_EQ(t, held);
    MakePosterTable(100000, t);
    EXPECT_EQ(t, Identity());
}

TEST(ColourTables, ChannelScale)
{
    TLookupTable t;
    MakeChannelTable(128, t);
    EXPECT_EQ(t[255], 128);
    // 100 x 128 / 255 = 50.2, cut to 50.
    EXPECT_EQ(t[100], 50);
    MakeChannelTable(0, t);
    EXPECT_EQ(t[255], 0);
    MakeChannelTable(-4, t);
    EXPECT_EQ(t[255], 0);
}

TEST(ColourTables, ToneCurveKeepsZeroAndStaysInAByte)
{
    TToneTable master, diagonal;
    for (int i = 0; i < 256; ++i) master[i] = diagonal[i] = i;
    TLookupTable t;
    MakeToneCurveTable(master, diagonal, t);
    EXPECT_EQ(t, Identity());
    master[0] = 60;  // a raised first point still maps 0 to 0
    master[10] = 30.5;
    // Not-a-number becomes 0 and 1e9 is held at 255, so a broken curve still yields valid bytes.
    master[20] = std::numeric_limits<double>::quiet_NaN();
    master[30] = 1e9;
    MakeToneCurveTable8(master, t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[10], 30);
    EXPECT_EQ(t[20], 0);
    EXPECT_EQ(t[30], 255);
    diagonal[10] = 5;  // the master's gain 3.05 on the channel's 5
    MakeToneCurveTable(master, diagonal, t);
    // The gain at 10 is 30.5 / 10 = 3.05, and 3.05 x 5 = 15.25 is cut to 15.
    EXPECT_EQ(t[10], 15);
}

}  // namespace
}  // namespace vorn
