#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/flood_fill.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

struct FloodFill : ::testing::Test {
    CImageTile32 image32;
    CImageTile8 image8, mask;
    CImageTile1 image1;

    void SetUp() override
    {
        ASSERT_TRUE(image32.Resize(64, 48));
        ASSERT_TRUE(image8.Resize(64, 48));
        ASSERT_TRUE(image1.Resize(64, 48));
        ASSERT_TRUE(mask.Resize(64, 48));
    }
    // A closed box outline of ink from (x0, y0) to (x1, y1) inclusive.
    template <class TTiled, class TValue>
    void Box(TTiled& image, int x0, int y0, int x1, int y1, TValue ink)
    {
        for (int x = x0; x <= x1; ++x) {
            image.SetPixel(x, y0, ink);
            image.SetPixel(x, y1, ink);
        }
        for (int y = y0; y <= y1; ++y) {
            image.SetPixel(x0, y, ink);
            image.SetPixel(x1, y, ink);
        }
    }
};

TEST_F(FloodFill, ToleranceIsStrictOnTheMeanChannelDifference)
{
    // Channel differences summing to 63 are taken at tolerance 16, 64 is not.
    image32.SetPixel(10, 10, 0x0000003F);  // blue 63
    image32.SetPixel(12, 10, 0x00000040);  // blue 64
    EXPECT_TRUE(FloodFillTile32(image32, mask, 11, 10, 255, 16, nullptr));
    EXPECT_EQ(mask.GetPixel(10, 10), 255);
    EXPECT_EQ(mask.GetPixel(12, 10), 0);
    // Tolerance 1 takes identical pixels only.
    mask.FreeAllTiles();
    image32.SetPixel(5, 5, 0x01000000);
    EXPECT_TRUE(FloodFillTile32(image32, mask, 0, 0, 255, 1, nullptr));
    EXPECT_EQ(mask.GetPixel(5, 5), 0);
    EXPECT_EQ(CountSet(mask), 64 * 48 - 3);
}

TEST_F(FloodFill, FourConnectedRegionsAndBorders)
{
    // Two squares touching only at a corner.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            image8.SetPixel(10 + x, 10 + y, 200);
            image8.SetPixel(15 + x, 15 + y, 200);
        }
    EXPECT_TRUE(FloodFillTile8(image8, mask, 12, 12, 255, 1, nullptr));
    EXPECT_EQ(CountSet(mask), 25);
    EXPECT_EQ(mask.GetPixel(15, 15), 0);

    // A comb whose teeth hang from the border row and reach the right border
    // column: every tooth and the border column are filled.
    mask.FreeAllTiles();
    image8.FreeAllTiles();
    for (int x = 0; x < 64; ++x) image8.SetPixel(x, 47, 7);
    for (int x = 1; x < 64; x += 2)
        for (int y = 30; y < 47; ++y) image8.SetPixel(x, y, 7);
    EXPECT_TRUE(FloodFillTile8(image8, mask, 0, 47, 9, 1, nullptr));
    EXPECT_EQ(mask.GetPixel(63, 30), 9);
    EXPECT_EQ(mask.GetPixel(1, 30), 9);
    EXPECT_EQ(CountSet(mask), 64 + 32 * 17);
}

TEST_F(FloodFill, EightAndOneBitSources)
{
    image8.SetPixel(20, 20, 100);
    for (int v = 85; v <= 115; ++v) image8.SetPixel(v - 64, 20, static_cast<uint8_t>(v));  // x 21..51
    for (int x = 0; x < 64; ++x) image8.SetPixel(x, 19, 1), image8.SetPixel(x, 21, 1);
    EXPECT_TRUE(FloodFillTile8(image8, mask, 100 - 64, 20, 255, 10, nullptr));
    EXPECT_EQ(mask.GetPixel(91 - 64, 20), 255);
    EXPECT_EQ(mask.GetPixel(109 - 64, 20), 255);
    EXPECT_EQ(mask.GetPixel(90 - 64, 20), 0);
    EXPECT_EQ(mask.GetPixel(110 - 64, 20), 0);

    Box(image1, 5, 5, 30, 30, TBpp1(1));
    for (int tolerance : {1, 128, 255}) {
        mask.FreeAllTiles();
        EXPECT_TRUE(FloodFillTile1(image1, mask, 10, 10, 255, tolerance, nullptr));
        EXPECT_EQ(CountSet(mask), 24 * 24) << tolerance;
        mask.FreeAllTiles();
        EXPECT_TRUE(SeedFillExact1(image1, mask, 5, 5, 255, nullptr));
        EXPECT_EQ(CountSet(mask), 4 * 25);
    }
}

TEST_F(FloodFill, RefusalsAndDegenerateCalls)
{
    EXPECT_FALSE(FloodFillTile8(image8, mask, -1, 0, 255, 5, nullptr));
    EXPECT_FALSE(FloodFillTile8(image8, mask, 0, 48, 255, 5, nullptr));
    EXPECT_EQ(mask.CountTiles(), 0);
    EXPECT_TRUE(FloodFillTile8(image8, mask, 3, 3, 255, 0, nullptr));  // tolerance 0: nothing
    EXPECT_EQ(mask.CountTiles(), 0);
    mask.SetPixel(3, 3, 1);  // already filled at the seed
    EXPECT_TRUE(FloodFillTile8(image8, mask, 3, 3, 255, 5, nullptr));
    EXPECT_EQ(CountSet(mask), 1);
}

TEST_F(FloodFill, CancelAtTheFirstReportKeepsThePartialRegion)
{
    // A checkerboard-like field of single-pixel holes makes many seeds.
    CImageTile8 big, work;
    ASSERT_TRUE(big.Resize(512, 512));
    ASSERT_TRUE(work.Resize(512, 512));
    for (int y = 0; y < 512; y += 2)
        for (int x = (y / 2) % 2; x < 512; x += 3) big.SetPixel(x, y, 50);
    int reports = 0;
    int lastTick = -1;
    auto cancel = [&](TProgressInfo info) {
        ++reports;
        lastTick = info.busy;
        return info.kind != 2;  // the busy counter cancels
    };
    TFloodFillStats stats;
    EXPECT_FALSE(FloodFillTile8(big, work, 1, 1, 255, 1, cancel, &stats));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(lastTick, 1);
    EXPECT_EQ(stats.seeds, 256u);
    const int partial = CountSet(work);
    EXPECT_GT(partial, 0);
    work.FreeAllTiles();
    EXPECT_TRUE(FloodFillTile8(big, work, 1, 1, 255, 1, nullptr));
    EXPECT_GT(CountSet(work), partial);
}

// Mended: the seed list forgets the seeds it handed out, so its memory
// follows the frontier rather than the region.
TEST_F(FloodFill, WaitingSeedsFollowTheFrontier)
{
    CImageTile8 big, work;
    ASSERT_TRUE(big.Resize(1024, 1024));
    ASSERT_TRUE(work.Resize(1024, 1024));
    TFloodFillStats stats;
    EXPECT_TRUE(FloodFillTile8(big, work, 512, 512, 255, 1, nullptr, &stats));
    EXPECT_EQ(CountSet(work), 1024 * 1024);
    EXPECT_GT(stats.seeds, 4000u);  // a few per row
    EXPECT_LT(stats.peakWaiting, 64u);
}

// Absent tiles are passed over whole; the fill must take the same seeds in
// the same order as when every tile is present and read pixel by pixel.
TEST_F(FloodFill, AbsentTilesGiveTheSameSeedsAsPresentOnes)
{
    CImageTile8 sparse, dense, a, b;
    for (CImageTile8* image : {&sparse, &dense, &a, &b}) EXPECT_TRUE(image->Resize(700, 500));
    std::uint32_t state = 12345;
    for (int i = 0; i < 900; ++i) {
        state = state * 1103515245u + 12345u;
        const int x = static_cast<int>((state >> 8) % 700), y = static_cast<int>((state >> 3) % 250);
        for (int k = 0; k < 9; ++k) {
            sparse.SetPixel(x + k, y, 1);
            dense.SetPixel(x + k, y, 1);
        }
    }
    // Ink that starts or ends right at a tile border, where runs end under
    // a span that passes over a blank tile.
    for (int k = 1; k <= 4; ++k) {
        for (int i = 0; i < 9; ++i) {
            for (CImageTile8* image : {&sparse, &dense}) {
                image->SetPixel(128 * k + i, 260 + 20 * k, 1);
                image->SetPixel(128 * k - 1 - i, 400 + 20 * k, 1);
            }
        }
    }
    for (int row = 0; row < dense.gridRows; ++row)
        for (int column = 0; column < dense.gridColumns; ++column) dense.GetTile(column, row);
    // Seeded at the right the spans are mostly scanned leftward, seeded at
    // the left mostly rightward.
    for (int seedX : {650, 0}) {
        a.FreeAllTiles();
        b.FreeAllTiles();
        TFloodFillStats sa, sb;
        EXPECT_TRUE(FloodFillTile8(sparse, a, seedX, 499, 255, 1, nullptr, &sa));
        EXPECT_TRUE(FloodFillTile8(dense, b, seedX, 499, 255, 1, nullptr, &sb));
        EXPECT_EQ(sa.seeds, sb.seeds) << seedX;
        EXPECT_EQ(MaskValues(a), MaskValues(b)) << seedX;
    }
    // A span scanned rightward over a blank tile whose neighbour row has ink
    // from the next tile on: the run ending at the tile's last pixel is seeded.
    CImageTile8 strip, stripMask;
    ASSERT_TRUE(strip.Resize(300, 4));
    ASSERT_TRUE(stripMask.Resize(300, 4));
    for (int i = 0; i < 9; ++i) strip.SetPixel(128 + i, 1, 1);
    TFloodFillStats ss;
    EXPECT_TRUE(FloodFillTile8(strip, stripMask, 0, 0, 255, 1, nullptr, &ss));
    strip.GetTile(0, 0);
    strip.GetTile(2, 0);
    TFloodFillStats sd;
    stripMask.FreeAllTiles();
    EXPECT_TRUE(FloodFillTile8(strip, stripMask, 0, 0, 255, 1, nullptr, &sd));
    EXPECT_EQ(ss.seeds, sd.seeds);
    // Cancelled at the same seed, the partial regions agree too.
    for (int reports : {1, 3}) {
        a.FreeAllTiles();
        b.FreeAllTiles();
        int left = reports;
        auto stop = [&left](TProgressInfo) { return --left > 0; };
        EXPECT_FALSE(FloodFillTile8(sparse, a, 650, 480, 255, 1, stop));
        left = reports;
        EXPECT_FALSE(FloodFillTile8(dense, b, 650, 480, 255, 1, stop));
        EXPECT_EQ(MaskValues(a), MaskValues(b)) << reports;
    }
}

TEST(FloodFillDocument, CompositeAndExactMembers)
{
    CTestContext c(64, 48, kLayer32);
    CImageTile32& image = c.Layer().image32;
    for (int y = 0; y < 48; ++y) image.SetPixel(30, y, 0xFF000000);  // a black wall
    image.SetPixel(10, 10, 0xFFFFFEFF);  // one blue step off white
    c.document.ClearCompositeCache();
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(64, 48));
    EXPECT_TRUE(FloodFillComposite(c.document, mask, 5, 5, 255, 2, nullptr));
    EXPECT_EQ(CountSet(mask), 30 * 48);
    EXPECT_EQ(mask.GetPixel(10, 10), 255);
    EXPECT_FALSE(FloodFillComposite(c.document, mask, 64, 5, 255, 2, nullptr));
    CImageTile1 exact;
    ASSERT_TRUE(exact.Resize(64, 48));
    EXPECT_TRUE(FloodFillCompositeExact(c.document, exact, 5, 5, 1, nullptr));
    EXPECT_EQ(exact.GetPixel(10, 10), 0);
    EXPECT_EQ(exact.GetPixel(29, 47), 1);
    EXPECT_EQ(exact.GetPixel(31, 0), 0);
    c.document.ClearCompositeCache();
}

// Rows of the composite that find no memory, the seed's own among them,
// make the fill answer false rather than crash or give a region cut short
// as if it were whole.
TEST(FloodFillDocument, ACompositeShortOfMemoryFindsTheWholeRegionOrAnswersFalse)
{
    CTestContext c(64, 300, kLayer32);
    for (int y = 0; y < 300; ++y) c.Layer().image32.SetPixel(30, y, 0xFF000000);
    c.document.ClearCompositeCache();
    CImageTile8 whole;
    ASSERT_TRUE(whole.Resize(64, 300));
    ASSERT_TRUE(FloodFillComposite(c.document, whole, 5, 5, 255, 2, nullptr));
    c.document.ClearCompositeCache();
    bool sawShort = false;
    for (int allowed = 0; allowed < 200; ++allowed) {
        SCOPED_TRACE(allowed);
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(64, 300));
        bool found;
        {
            CFailingAllocation shortOfMemory(allowed);
            found = FloodFillComposite(c.document, mask, 5, 5, 255, 2, nullptr);
        }
        c.document.ClearCompositeCache();
        if (found) {
            EXPECT_EQ(MaskValues(mask), MaskValues(whole));
            break;
        }
        sawShort = true;
    }
    EXPECT_TRUE(sawShort);
}

}  // namespace
}  // namespace vorn
