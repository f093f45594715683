/*
 * Exercises the 32-bit reduction chains and the area resampler on small images whose results can
 * be worked out by hand. A chain takes its base through levels[0], must be sized with ResizeLevels
 * before Rebuild can fill it, and is compared with a direct HalveTile32 call. SelectLevel is
 * static and turns a view scale into a level plus the scaling left over. The resampler tests then
 * shrink plain and tiled images and check rounding, alpha weighting, sum width and absent tiles.
 */
#include "foundation/mipmap.h"

#include <gtest/gtest.h>

#include "foundation/area_resample.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

TEST(Mipmap, LevelSizesFromLevelZero)
{
    CImageTile32 base;
    EXPECT_TRUE(base.Resize(1000, 601));
    CMipmapTile32 chain;
    EXPECT_TRUE(chain.ResizeLevels());  // no source: nothing
    EXPECT_EQ(chain.levels[1]->width, 0);
    chain.levels[0] = &base;
    {
        // Allocations fail while this object lives. The failed resize must leave the levels at
        // width 0, and the same call after the scope must succeed.
        CFailingAllocation exhausted;
        EXPECT_FALSE(chain.ResizeLevels());
    }
    EXPECT_EQ(chain.levels[1]->width, 0);
    EXPECT_TRUE(chain.ResizeLevels());
    // Each side is half the one before, rounded down to an even number: 250 / 2 = 125 becomes 124,
    // and 150 / 2 = 75 becomes 74.
    const int expect[7][2] = {{500, 300}, {250, 150}, {124, 74}, {62, 36}, {30, 18}, {14, 8}, {6, 4}};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(chain.levels[k]->width, expect[k - 1][0]) << k;
        EXPECT_EQ(chain.levels[k]->height, expect[k - 1][1]) << k;
    }
}

TEST(Mipmap, SelectLevel)
{
    // The level chosen is the smallest one not smaller than the wanted scale, and the remainder is
    // scale / levelScale: 0.3 takes level 1 (0.5) and leaves 0.6. Below 1/64 the tiled chain stays
    // at level 6, so 1/100 leaves 64/100.
    struct Case { double scale; int level; double levelScale, remainder; } cases[] = {
        {0.75, 0, 1.0, 0.75}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6},
        {0.2, 2, 0.25, 0.8},  {1.0 / 64, 6, 1.0 / 64, 1.0}, {1.0 / 100, 6, 1.0 / 64, 0.64},
    };
    for (const auto& k : cases) {
        double ls = -1, rem = -1;
        EXPECT_EQ(CMipmapTile32::SelectLevel(k.scale, ls, rem), k.level) << k.scale;
        EXPECT_DOUBLE_EQ(ls, k.levelScale);
        EXPECT_DOUBLE_EQ(rem, k.remainder);
    }
    double ls = -1, rem = -1;
    // At 1/128 the tiled chain answers -1 and leaves the outputs as they were, so a caller must
    // test the result before using them. The plain chain reaches one level further and gives up at
    // 1/256.
    EXPECT_EQ(CMipmapTile32::SelectLevel(1.0 / 128, ls, rem), -1);
    EXPECT_EQ(ls, -1);
    EXPECT_EQ(CMipmap32::SelectLevel(1.0 / 200, ls, rem), 7);
    EXPECT_EQ(CMipmap32::SelectLevel(1.0 / 256, ls, rem), -1);
}

TEST(Mipmap, HalveTile32)
{
    CImageTile32 src, dst;
    EXPECT_TRUE(src.Resize(256, 256));
    EXPECT_TRUE(dst.Resize(128, 128));
    CImage32* red = src.GetTile(0, 0);
    red->Fill(0xFFFF0000u);
    src.GetTile(1, 1);  // uniformly transparent: nothing
    HalveTile32(&dst, &src);
    EXPECT_EQ(dst.CountTiles(), 1);
    EXPECT_EQ(dst.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(63, 63), 0xFFFF0000u);
    // Column 64 comes from source tile (1, 0), which holds nothing, so the red must end exactly at
    // 63.
    EXPECT_EQ(dst.GetPixel(64, 63), 0u);

    // A mixed tile: the alpha-weighted mean of each block.
    src.FreeAllTiles();
    src.SetPixel(130, 0, 0xFF0000FFu);
    HalveTile32(&dst, &src);
    EXPECT_EQ(dst.CountTiles(), 1);
    // One opaque blue pixel among four: the alpha is 255 / 4 = 63, but the colour is weighted by
    // alpha, so the three clear pixels do not darken the blue.
    EXPECT_EQ(BlueOf(dst.GetPixel(65, 0)), 255);
    EXPECT_EQ(AlphaOf(dst.GetPixel(65, 0)), 63);
    // Either image may be null; the call must then simply return.
    HalveTile32(nullptr, &src);
    HalveTile32(&dst, nullptr);

    CMipmapTile32 chain;
    // Without a base Rebuild reports failure, whereas ResizeLevels above accepts that state.
    EXPECT_FALSE(chain.Rebuild());
    chain.levels[0] = &src;
    EXPECT_TRUE(chain.ResizeLevels());
    EXPECT_TRUE(chain.Rebuild());
    EXPECT_EQ(chain.levels[1]->GetPixel(65, 0), dst.GetPixel(65, 0));
    EXPECT_EQ(chain.levels[2]->CountTiles(), 1);
}

TEST(Mipmap, PlainChainStartsWithOnePixelLevels)
{
    CMipmap32 chain;
    EXPECT_EQ(chain.levels[0], nullptr);
    EXPECT_EQ(chain.levels[8]->width, 1);
}

TEST(Resample, ModesAndSums)
{
    CImage32 src(2, 1);
    src.SetPixel(0, 0, 0xFFFF0000u);
    src.SetPixel(1, 0, 0xFF0000FFu);
    CImage32 one(1, 1);
    one.ResampleFrom(src, 1, nullptr);
    // Both pixels are opaque and weigh the same, so red and blue are each 255 / 2, truncated to
    // 127.
    EXPECT_EQ(one.GetPixel(0, 0), MakeArgb(255, 127, 0, 127));
    src.SetPixel(1, 0, 0);
    one.ResampleFrom(src, 1, nullptr);
    // The clear pixel halves the alpha but has no weight in the colour, so red stays 255.
    EXPECT_EQ(one.GetPixel(0, 0), MakeArgb(127, 255, 0, 0));
    one.SetPixel(0, 0, 0x12345678u);
    one.ResampleFrom(src, 2, nullptr);  // unknown mode: untouched
    EXPECT_EQ(one.GetPixel(0, 0), 0x12345678u);
    // Six samples: columns 0, 0, 1 on two rows.
    one.ResampleFrom(src, 3, nullptr);
    // Column 0 supplies four of the six samples, so the alpha is 255 * 4 / 6 = 170.
    EXPECT_EQ(one.GetPixel(0, 0), MakeArgb(170, 255, 0, 0));

    // Enlarging uses the nearest pixel whatever the mode.
    CImage32 small(10, 10), big(30, 30);
    small.Fill(0);
    small.SetPixel(3, 3, 0xFF00FF00u);
    big.ResampleFrom(small, 1, nullptr);
    // The step 1/3 truncates in 16.16, so pixels 10 .. 12 show source 3.
    EXPECT_EQ(big.GetPixel(9, 9), 0u);
    EXPECT_EQ(big.GetPixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(big.GetPixel(12, 12), 0xFF00FF00u);
    EXPECT_EQ(big.GetPixel(13, 13), 0u);

    // One destination pixel over 360,000 opaque white pixels: the colour
    // sums pass 32 bits.
    CImage32 wide(600, 600);
    wide.Fill(0xFFFFFFFFu);
    // Weighted by alpha, a channel adds up to 360,000 * 255 * 255, about 23.4 billion, while 32
    // bits end near 4.29 billion.
    one.ResampleFrom(wide, 1, nullptr);
    EXPECT_EQ(one.GetPixel(0, 0), 0xFFFFFFFFu);
}

TEST(Resample, TiledCoverageWithProgress)
{
    CImageTile8 src;
    EXPECT_TRUE(src.Resize(256, 256));
    src.SetPixel(0, 0, 200);
    src.SetPixel(1, 0, 100);
    CImage8 dst(128, 128);
    int reports = 0;
    TProgressProc progress = [&](TProgressInfo) { ++reports; return false; };
    dst.ResampleFromTile(src, 1, progress);
    // The mean over the 2 x 2 block, (200 + 100) / 4 = 75.
    EXPECT_EQ(dst.GetPixel(0, 0), (300 * 255 / (255 * 4)));
    EXPECT_EQ(dst.GetPixel(1, 0), 0);
    // Mode 0 takes a single source pixel, the block's top left, and does not average.
    dst.ResampleFromTile(src, 0, nullptr);
    EXPECT_EQ(dst.GetPixel(0, 0), 200);
}

TEST(Resample, HugeSparseSourcesShrinkFromTheirTilesAlone)
{
    // The largest canvas with one tile filled: only the thumbnail pixel over
    // it shows anything, in both tiled resamplers, whatever the absent tiles.
    CImageTile32 colour;
    CImageTile8 coverage;
    ASSERT_TRUE(colour.Resize(32760, 32760));
    ASSERT_TRUE(coverage.Resize(32760, 32760));
    // Both starts are multiples of 128 (70 * 128 and 156 * 128), so the square fills exactly one
    // tile.
    for (int y = 8960; y < 8960 + 128; ++y)
        for (int x = 19968; x < 19968 + 128; ++x) {
            colour.SetPixel(x, y, 0xFF00FF00u);
            coverage.SetPixel(x, y, 255);
        }
    CImage32 small32(64, 64);
    CImage8 small8(64, 64);
    // Nonzero fills beforehand make sure that pixels over absent tiles are really written as 0,
    // not just skipped.
    small32.Fill(0x12345678u);
    small8.Fill(7);
    ResampleFromTile32Rect(small32, colour, 0, 0, 64, 64, kResampleArea, nullptr);
    small8.ResampleFromTile(coverage, kResampleArea, nullptr);
    // A thumbnail pixel spans about 512 base pixels. The point (20000, 9000) inside the tile gives
    // pixel (39, 17), and the tile's edges fall within that same pixel.
    const int u = 20000 * 64 / 32760, v = 9000 * 64 / 32760;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool over = x == u && y == v;
            ASSERT_EQ(small32.GetPixel(x, y) != 0, over) << x << "," << y;
            ASSERT_EQ(small8.GetPixel(x, y) != 0, over) << x << "," << y;
        }
    EXPECT_EQ(GreenOf(small32.GetPixel(u, v)), 255);
}

}  // namespace
}  // namespace vorn
