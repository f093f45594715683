/*
 * Draws concentration lines, urchin lines and single effect lines into small tiled images, then
 * checks stroke counts, chosen pixels and the number of tiles. The stroke tests share one random
 * sequence: seeding it just before a draw makes that draw repeatable, so two draws from the same
 * seed can be compared pixel by pixel. The last test needs no seed, since it gives the end points
 * itself.
 */
#include "filters/effect_lines.h"

#include <gtest/gtest.h>

#include "platform/random15.h"

namespace vorn {
namespace {

TEST(EffectLines, StrokeCountFollowsTheCircumference)
{
    // R = 1000 (the corner (600, 800) from (0, 0)): 2 pi 1000 / 10 x 0.5
    // strokes, i = 0 .. 314.
    CImageTile8 target;
    EXPECT_TRUE(target.Resize(600, 800));
    TConcentLineParam param;
    param.lineMode = true;
    int strokes = 0, total = 0;
    // Runs once per stroke and returns true to let the drawing go on. The total it is given is the
    // last index, so 315 calls see 314.
    param.progress = [&](TProgressInfo info) {
        ++strokes;
        total = info.total;
        return true;
    };
    NRECT area(0, 0, 600, 800);
    SeedRandom15(7);
    param.target8 = &target;
    ASSERT_TRUE(DrawConcentLines(param, area, 1.0, 0, 0));
    EXPECT_EQ(strokes, 315);
    EXPECT_EQ(total, 314);
}

TEST(EffectLines, OneSeedGivesTheSameStrokesAtEveryScale)
{
    CImageTile1 full, quarter;
    EXPECT_TRUE(full.Resize(400, 400));
    EXPECT_TRUE(quarter.Resize(100, 100));
    NRECT area(0, 0, 400, 400);
    TConcentLineParam param;
    param.lineMode = true;
    param.width = 20;
    SeedRandom15(42);
    param.target1 = &full;
    ASSERT_TRUE(DrawConcentLines(param, area, 1.0, 170, 230));
    TConcentLineParam again;
    again.lineMode = true;
    again.width = 20;
    // Without seeding again, the second draw would go on from where the first left the sequence
    // and place other strokes.
    SeedRandom15(42);
    again.target1 = &quarter;
    ASSERT_TRUE(DrawConcentLines(again, area, 0.25, 170, 230));
    // Every pixel of the quarter-size lines lies on a line of the full size.
    int set = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (!quarter.GetPixel(x, y)) continue;
            ++set;
            bool near = false;
            // Quarter pixel x covers full pixels 4x to 4x + 3; the search adds one such block on
            // each side for rounding. For x = 10 it reads 36 to 47.
            for (int dy = -4; dy < 8 && !near; ++dy)
                for (int dx = -4; dx < 8 && !near; ++dx) near = full.GetPixel(x * 4 + dx, y * 4 + dy);
            ASSERT_TRUE(near) << x << "," << y;
        }
    // An empty quarter image would pass the loop above without a single check.
    EXPECT_GT(set, 100);
}

TEST(EffectLines, CulledStrokesUseUpTheirRandomFractions)
{
    // Culling strokes wholly left of x = 200 leaves every other stroke where
    // it was.
    CImageTile8 all, culled;
    EXPECT_TRUE(all.Resize(400, 400));
    EXPECT_TRUE(culled.Resize(400, 400));
    NRECT area(0, 0, 400, 400);
    TConcentLineParam a, b;
    b.cull = NRECT(200, 0, 200, 400);
    SeedRandom15(3);
    a.target8 = &all;
    ASSERT_TRUE(DrawConcentLines(a, area, 1.0, 200, 200));
    SeedRandom15(3);
    b.target8 = &culled;
    ASSERT_TRUE(DrawConcentLines(b, area, 1.0, 200, 200));
    int differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 200; x < 400; ++x) differing += all.GetPixel(x, y) != culled.GetPixel(x, y);
    EXPECT_EQ(differing, 0);
    // Shows that the cull took effect: left of x = 200 the images must differ.
    EXPECT_NE(culled.GetPixel(5, 200), all.GetPixel(5, 200));
}

TEST(EffectLines, FullLengthReachesTheCentreAndEmptyUrchinsDrawNothing)
{
    for (const double length : {1.0, 0.5}) {
        CImageTile8 target;
        EXPECT_TRUE(target.Resize(200, 200));
        TConcentLineParam param;
        param.length = length;
        // Jitter would vary the stroke lengths, and the centre pixel could no longer tell 1.0 from
        // 0.5.
        param.lengthJitter = 0;
        NRECT area(0, 0, 200, 200);
        SeedRandom15(1);
        param.target8 = &target;
        ASSERT_TRUE(DrawConcentLines(param, area, 1.0, 100, 100));
        EXPECT_EQ(target.GetPixel(100, 100) > 0, length == 1.0);
        EXPECT_GT(target.GetPixel(0, 100), 0);
    }
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(50, 50));
    TUniLineParam uni;
    NRECT empty;
    uni.target32 = &image;
    ASSERT_TRUE(DrawUniLines(uni, empty, 1.0, 25, 25));
    EXPECT_EQ(image.CountTiles(), 0);
    // A non-empty area draws a ring of strokes around the centre, none at it.
    NRECT area(0, 0, 50, 50);
    uni.width = 2;
    ASSERT_TRUE(DrawUniLines(uni, area, 1.0, 25, 25));
    EXPECT_EQ(image.GetPixel(25, 25), 0u);
    EXPECT_NE(image.GetPixel(25, 2), 0u);
}

TEST(EffectLines, LinesOffTheImageDrawNothing)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(20, 20));
    EXPECT_FALSE(DrawEffectLine8(image, -5, 0, -1, 19, 255, 255));
    EXPECT_EQ(image.CountTiles(), 0);
    // The ends lie 4,000,000,000 apart, more than a 32-bit int holds, yet row 5 must be filled
    // from edge to edge.
    EXPECT_TRUE(DrawEffectLine8(image, -2000000000, 5, 2000000000, 5, 255, 255));
    for (int x = 0; x < 20; ++x) EXPECT_EQ(image.GetPixel(x, 5), 255) << x;
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(20, 20));
    EXPECT_FALSE(DrawEffectLine1(bits, 30, 0, 40, 10, 1, 255));
    EXPECT_TRUE(DrawEffectLine1(bits, -10, -10, 30, 30, 1, 255));
    EXPECT_EQ(bits.GetPixel(7, 7), 1);
    EXPECT_EQ(bits.GetPixel(7, 8), 0);
}

}  // namespace
}  // namespace vorn
