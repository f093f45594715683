#include "foundation/manga_mipmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "foundation/mip_reduce.h"
#include "foundation/rect.h"
#include "platform/parallel_jobs.h"
#include "support/cpu_level.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// The pixels of a level that a reader of the base rectangle sees: those
// whose 2^level square of base pixels meets it.
template <class TTiled>
bool SameImageOver(const TTiled& a, const TTiled& b, int level, const NRECT& rect)
{
    if (a.width != b.width || a.height != b.height) return false;
    const int x0 = std::max(rect.x >> level, 0), y0 = std::max(rect.y >> level, 0);
    const int x1 = std::min((rect.x + rect.width - 1) >> level, a.width - 1);
    const int y1 = std::min((rect.y + rect.height - 1) >> level, a.height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

template <class TTiled>
bool SameImage(const TTiled& a, const TTiled& b)
{
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        }
    }
    return true;
}

TEST(MangaMipmap, LevelSizes)
{
    CImageTile8 base;
    EXPECT_TRUE(base.Resize(100, 60));
    CMangaMipmap8 chain;
    chain.levels[0] = &base;
    EXPECT_TRUE(chain.Resize());
    const int expect[7][2] = {{50, 30}, {24, 14}, {12, 6}, {6, 2}, {2, 0}, {0, 0}, {0, 0}};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(chain.levels[k]->width, expect[k - 1][0]) << k;
        EXPECT_EQ(chain.levels[k]->height, expect[k - 1][1]) << k;
    }
    base.SetPixel(0, 0, 255);
    EXPECT_TRUE(chain.Rebuild());  // levels of size 0 take nothing
    EXPECT_EQ(chain.levels[6]->CountTiles(), 0);
}

TEST(MangaMipmap, Halving8And1)
{
    CImageTile8 src, dst;
    EXPECT_TRUE(src.Resize(400, 128));
    EXPECT_TRUE(dst.Resize(200, 64));
    src.GetTile(0, 0)->Fill(200);
    src.SetPixel(128, 0, 200);
    src.GetTile(3, 0)->Fill(9);  // column 3 lands on 192 .. 255, clipped to 200
    HalveTile8(&dst, &src);
    EXPECT_EQ(dst.GetPixel(63, 63), 200);
    EXPECT_EQ(dst.GetPixel(64, 0), 50);
    EXPECT_EQ(dst.GetPixel(65, 0), 0);
    EXPECT_EQ(dst.GetPixel(199, 10), 9);
    EXPECT_EQ(dst.GetPixel(191, 10), 0);

    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(256, 256));
    bits.SetPixel(0, 0, 1);
    bits.SetPixel(1, 0, 1);
    bits.SetPixel(0, 1, 1);
    bits.SetPixel(2, 0, 1);
    bits.SetPixel(3, 0, 1);
    bits.SetPixel(2, 1, 1);
    bits.SetPixel(3, 1, 1);
    bits.GetTile(1, 1)->Fill(1);
    CImageTile8 cover;
    EXPECT_TRUE(cover.Resize(128, 128));
    HalveTile1To8(&cover, &bits);
    EXPECT_EQ(cover.GetPixel(0, 0), 192);
    EXPECT_EQ(cover.GetPixel(1, 0), 255);
    EXPECT_EQ(cover.GetPixel(100, 100), 255);
    EXPECT_EQ(cover.GetPixel(2, 0), 0);

    CMangaMipmap1 chain;
    EXPECT_FALSE(chain.Rebuild());
    EXPECT_FALSE(chain.UpdateRect(0, 0, 10, 10));
    chain.source = &bits;
    EXPECT_TRUE(chain.Resize());
    EXPECT_TRUE(chain.Rebuild());
    EXPECT_EQ(chain.levels[1]->GetPixel(0, 0), 192);
    EXPECT_EQ(chain.levels[2]->GetPixel(0, 0), (192 + 255) / 4);
}

// After a change, a rectangle update over the changed area leaves every
// level as a whole rebuild makes it, on the tile walk and the pixel path.
TEST(MangaMipmap, RectUpdateMatchesRebuild)
{
    std::mt19937 rng(3);
    CImageTile32 base;
    EXPECT_TRUE(base.Resize(700, 500));
    for (int i = 0; i < 3000; ++i) base.SetPixel(rng() % 700, rng() % 500, rng() | 0x01000000u);
    base.GetTile(1, 1)->Fill(0xFF336699u);
    CMangaMipmap32 chain;
    chain.levels[0] = &base;
    EXPECT_TRUE(chain.ResizeLevels());
    chain.Rebuild();

    // Callers pass rectangles on the tile grid.
    struct Change { int x, y, w, h; } changes[] = {
        {256, 128, 128, 128},   // one tile: tile walk, then pixel path
        {512, 256, 128, 126},   // w + h = 254: pixel path from level 1
        {-128, 384, 1024, 256},  // reaching past the base
    };
    for (const auto& c : changes) {
        for (int i = 0; i < 200; ++i) base.SetPixel(c.x + rng() % c.w, c.y + rng() % c.h, rng());
        if (c.x == 256) base.FreeTile(2, 1);  // a tile released inside the rectangle
        ASSERT_TRUE(chain.UpdateRect(c.x, c.y, c.w, c.h));
        CMangaMipmap32 fresh;
        fresh.levels[0] = &base;
        EXPECT_TRUE(fresh.ResizeLevels());
        fresh.Rebuild();
        for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SameImage(*chain.levels[k], *fresh.levels[k])) << k;
    }

    CMangaMipmap32 other;
    other.levels[0] = &base;
    EXPECT_TRUE(other.ResizeLevels());
    other.CopyLevels(chain);
    EXPECT_TRUE(SameImage(*other.levels[3], *chain.levels[3]));
    other.Clear();
    EXPECT_EQ(other.levels[1]->CountTiles(), 0);
}

TEST(MangaMipmap, RectUpdate8And1)
{
    CImageTile8 base8;
    EXPECT_TRUE(base8.Resize(300, 300));
    CMangaMipmap8 chain8;
    chain8.levels[0] = &base8;
    EXPECT_TRUE(chain8.Resize());
    base8.GetTile(2, 2)->Fill(77);
    base8.SetPixel(10, 10, 99);
    chain8.UpdateRect(0, 0, 300, 300);
    EXPECT_EQ(chain8.levels[1]->GetPixel(149, 149), 77);
    EXPECT_EQ(chain8.levels[1]->GetPixel(5, 5), 99 / 4);

    CImageTile1 base1;
    EXPECT_TRUE(base1.Resize(300, 300));
    CMangaMipmap1 chain1;
    chain1.source = &base1;
    EXPECT_TRUE(chain1.Resize());
    base1.SetPixel(20, 20, 1);
    base1.SetPixel(21, 20, 1);
    chain1.UpdateRect(16, 16, 8, 8);
    EXPECT_EQ(chain1.levels[1]->GetPixel(10, 10), 128);
    EXPECT_EQ(chain1.levels[2]->GetPixel(5, 5), 32);
}

// The row form of each reduction gives what its per-pixel form gives, on
// tiles of every kind of content, for the short rows of edge tiles and for
// rows starting inside the tile (odd pairs, bytes of the 1-bit tile).
template <class R, class TFill>
void ExpectRowsMatchPixels(TFill fill)
{
    using TTile = typename R::TSource::TTile;
    TTile tile;
    ASSERT_TRUE(tile.Create(128, 128));
    std::mt19937 rng(11);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) fill(tile, x, y, rng);
    typename R::TValue row[64];
    for (int x : {0, 6, 26}) {
        for (int count : {64 - x / 2, 37, 1}) {
            for (int y = 0; y < 128; y += 2) {
                R::CombineRow(tile, x, y, count, row);
                for (int j = 0; j < count; ++j)
                    ASSERT_EQ(row[j], R::Combine(tile, x + 2 * j, y)) << x << ',' << j << ',' << y;
            }
        }
    }
}

TEST(MangaMipmap, RowReductionsMatchPixelReductions)
{
    using TRng = std::mt19937;
    // 32-bit, at every processor level: runs of equal pixels (opaque,
    // translucent, transparent with colour) beside random pixels of every
    // alpha, and opaque random pixels with a few translucent ones among them.
    for (const int level : kCpuLevels) {
        ScopedCpuLevel at(level);
        ExpectRowsMatchPixels<TReduce32>([](CImage32& t, int x, int y, TRng& rng) {
            const TBpp32 runs[] = {0xFF336699u, 0x80102030u, 0x00FFFFFFu, 0};
            t.SetPixel(x, y, y < 64 ? runs[(x / 8 + y / 16) % 4] : static_cast<TBpp32>(rng()));
        });
        ExpectRowsMatchPixels<TReduce32>([](CImage32& t, int x, int y, TRng& rng) {
            const TBpp32 colour = static_cast<TBpp32>(rng());
            t.SetPixel(x, y, (x * 7 + y) % 23 == 0 ? colour : colour | 0xFF000000u);
        });
    }
    ExpectRowsMatchPixels<TReduce8>([](CImage8& t, int x, int y, TRng& rng) {
        t.SetPixel(x, y, static_cast<uint8_t>(y < 64 ? 255 * ((x / 4) % 2) : rng()));
    });
    ExpectRowsMatchPixels<TReduce1To8>([](CImage1& t, int x, int y, TRng& rng) {
        t.SetPixel(x, y, y < 64 ? (x / 2) % 2 : static_cast<int>(rng() % 2));
    });
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Random content in a few tiles of a base: scattered pixels, a uniform tile,
// a released tile (an absent tile must clear what its levels held). Each
// changed tile is passed to `mark`.
template <class TTiled, class TValue, class TMark>
void ScatterTiles(TTiled& base, std::mt19937& rng, int count, TValue value, TMark mark)
{
    for (int i = 0; i < count; ++i) {
        const int column = static_cast<int>(rng() % base.gridColumns), row = static_cast<int>(rng() % base.gridRows);
        const int x = column * kTileSide, y = row * kTileSide;
        mark(NRECT(x, y, kTileSide, kTileSide));
        switch (rng() % 4) {
        case 0: base.FreeTile(column, row); break;
        case 1:
            for (int j = 0; j < kTileSide; ++j)
                for (int k = 0; k < kTileSide; ++k) base.SetPixel(x + k, y + j, value(rng));
            break;
        default:
            for (int j = 0; j < 300; ++j) base.SetPixel(x + rng() % kTileSide, y + rng() % kTileSide, value(rng));
        }
    }
}

// A chain left stale by whole and rectangle marks, then built only for some
// levels over a part of the base, shows there what a whole rebuild shows;
// built whole afterwards it equals the rebuild everywhere. A view asking
// again for the part it shows, after edits or for more levels, is not
// answered from what it was built for last. One thread and many give the
// same.
template <class TChain, class TTiled, class TValue>
void ExpectLazyEqualsEager(TTiled& base, TChain& chain, TChain& fresh, TValue value)
{
    std::mt19937 rng(11);
    const NRECT shown(300, 200, 500, 400);
    for (int threads : {1, 0}) {
        SetParallelThreadLimit(threads);
        base.FreeAllTiles();
        ScatterTiles(base, rng, 40, value, [](const NRECT&) {});
        chain.MarkStale();
        chain.EnsureBuilt(2, shown);  // a first picture, then edits
        for (int edit = 0; edit < 8; ++edit) {
            ScatterTiles(base, rng, 3, value, [&](const NRECT& r) { chain.MarkRect(r); });
            const bool again = edit % 2 == 0;
            const NRECT part = again ? shown
                                     : NRECT(static_cast<int>(rng() % 1200) - 100, static_cast<int>(rng() % 900) - 100,
                                             static_cast<int>(rng() % 700) + 1, static_cast<int>(rng() % 500) + 1);
            const int level = again ? 2 + edit / 2 : 1 + static_cast<int>(rng() % 7);
            chain.EnsureBuilt(level, part);
            ASSERT_TRUE(fresh.Rebuild());
            for (int k = 1; k <= level; ++k)
                EXPECT_TRUE(SameImageOver(*chain.levels[k], *fresh.levels[k], k, part))
                    << "threads " << threads << ", edit " << edit << ", level " << k;
        }
        chain.EnsureBuilt();
        EXPECT_FALSE(chain.IsStale());
        for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SameImage(*chain.levels[k], *fresh.levels[k])) << k;
    }
    SetParallelThreadLimit(0);
}

TEST(MangaMipmap, LevelsBuiltLazilyOverAPartEqualAWholeRebuild)
{
    constexpr int kWidth = 1100, kHeight = 800;
    {
        CImageTile32 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap32 chain, fresh;
        chain.levels[0] = fresh.levels[0] = &base;
        ASSERT_TRUE(chain.ResizeLevels() && fresh.ResizeLevels());
        ExpectLazyEqualsEager(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp32>(r()); });
    }
    {
        CImageTile8 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap8 chain, fresh;
        chain.levels[0] = fresh.levels[0] = &base;
        ASSERT_TRUE(chain.Resize() && fresh.Resize());
        ExpectLazyEqualsEager(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp8>(r()); });
    }
    {
        CImageTile1 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap1 chain, fresh;
        chain.source = fresh.source = &base;
        ASSERT_TRUE(chain.Resize() && fresh.Resize());
        ExpectLazyEqualsEager(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp1>(r() & 1); });
    }
}

// Base pixels rewritten inside small rectangles, each marked alone (across
// tile and base edges, at odd places, one pixel, one row, marked again
// before one build): the levels built over the marks equal a whole rebuild.
// A tile of one clear colour that stops being uniform and becomes uniform
// again is followed over its whole quarter, as the rebuild's uniform
// shortcut is. `flat` fills that tile.
template <class TChain, class TTiled, class TValue>
void ExpectMarkedPartsEqualRebuild(TTiled& base, TChain& chain, TChain& fresh, TValue value,
                                   typename TTiled::TStored flat)
{
    std::mt19937 rng(5);
    const auto write = [&](const NRECT& rect, bool uniform) {
        for (int y = std::max(rect.y, 0); y < std::min(rect.y + rect.height, base.height); ++y)
            for (int x = std::max(rect.x, 0); x < std::min(rect.x + rect.width, base.width); ++x)
                base.SetPixel(x, y, uniform ? flat : value(rng));
    };
    write(NRECT(0, 0, base.width, base.height), false);
    write(NRECT(kTileSide, kTileSide, kTileSide, kTileSide), true);
    ASSERT_TRUE(chain.Rebuild());
    // None meets tile (1, 1), which stays uniform until the rounds below
    // break or mend it.
    const NRECT kMarks[] = {
        NRECT(120, 3, 17, 9),                            // across a column edge
        NRECT(380, 123, 12, 9),                          // across four tiles' corner
        NRECT(base.width - 5, base.height - 3, 40, 40),  // past the right and bottom
        NRECT(-6, -4, 9, 7),                             // past the left and top
        NRECT(263, 133, 1, 1),                           // one odd pixel
        NRECT(0, 77, base.width, 1),                     // one row across the base
        NRECT(301, 7, 3, 250),                           // a thin column
    };
    // Round by round: which marks are written (a bit each), then whether the
    // uniform tile is broken or mended.
    const int kRounds[][2] = {{1, 0}, {2 | 4, 0}, {8 | 16, 0}, {32 | 64 | 1, 0}, {0, 1}, {0, 2}, {127, 1}};
    for (const auto& round : kRounds) {
        for (int m = 0; m < 7; ++m) {
            if (!(round[0] & (1 << m))) continue;
            write(kMarks[m], false);
            chain.MarkRect(kMarks[m]);
            chain.MarkRect(NRECT(kMarks[m].x + 1, kMarks[m].y, 1, 1));  // again, inside
        }
        if (round[1]) {
            const NRECT inside(kTileSide + 37, kTileSide + 61, 21, 13);
            write(inside, round[1] == 2);
            chain.MarkRect(inside);
        }
        chain.EnsureBuilt();
        ASSERT_TRUE(fresh.Rebuild());
        for (int k = 1; k <= 7; ++k)
            ASSERT_TRUE(SameImage(*chain.levels[k], *fresh.levels[k])) << "round " << (&round - kRounds) << ", level " << k;
    }
}

TEST(MangaMipmap, LevelsRebuiltOverMarkedPixelsEqualAWholeRebuild)
{
    // Odd sizes: the last column and row of tiles are partial, and so are
    // the levels' last pixels.
    constexpr int kWidth = 4 * kTileSide - 7, kHeight = 2 * kTileSide + 5;
    {
        CImageTile32 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap32 chain, fresh;
        chain.levels[0] = fresh.levels[0] = &base;
        ASSERT_TRUE(chain.ResizeLevels() && fresh.ResizeLevels());
        ExpectMarkedPartsEqualRebuild(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp32>(r()); },
                                      0x00FFFFFFu);
    }
    {
        CImageTile8 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap8 chain, fresh;
        chain.levels[0] = fresh.levels[0] = &base;
        ASSERT_TRUE(chain.Resize() && fresh.Resize());
        ExpectMarkedPartsEqualRebuild(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp8>(r()); }, 77);
    }
    {
        CImageTile1 base;
        ASSERT_TRUE(base.Resize(kWidth, kHeight));
        CMangaMipmap1 chain, fresh;
        chain.source = fresh.source = &base;
        ASSERT_TRUE(chain.Resize() && fresh.Resize());
        ExpectMarkedPartsEqualRebuild(base, chain, fresh, [](std::mt19937& r) { return static_cast<TBpp1>(r() & 1); },
                                      1);
    }
}

// The 32-bit chain sized by its base, as the others are.
struct TChain32 : CMangaMipmap32 {
    bool Resize() { return ResizeLevels(); }
};

void BindBase(TChain32& chain, CImageTile32& base) { chain.levels[0] = &base; }
void BindBase(CMangaMipmap8& chain, CImageTile8& base) { chain.levels[0] = &base; }
void BindBase(CMangaMipmap1& chain, CImageTile1& base) { chain.source = &base; }

// Levels that memory lacked for are made at the next build once it is
// there: levels left unsized by a resize, and tiles of a build that found
// no room (the build itself goes on without them). The levels then equal a
// whole rebuild.
template <class TChain, class TTiled, class TValue>
void ExpectLevelsMadeAgainOnceMemoryIsBack(TValue value)
{
    TTiled base;
    ASSERT_TRUE(base.Resize(3 * kTileSide + 9, 2 * kTileSide - 3));
    std::mt19937 rng(9);
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) base.SetPixel(x, y, value(rng));
    TChain fresh;
    BindBase(fresh, base);
    ASSERT_TRUE(fresh.Resize() && fresh.Rebuild());
    const struct {
        const char* name;
        bool unsized;
    } cases[] = {{"levels unsized", true}, {"tiles not made", false}};
    for (const auto& c : cases) {
        TChain chain;
        BindBase(chain, base);
        if (!c.unsized) ASSERT_TRUE(chain.Resize());
        {
            CFailingAllocation fail;
            if (c.unsized) EXPECT_FALSE(chain.Resize()) << c.name;
            chain.MarkStale();
            chain.EnsureBuilt();
        }
        chain.EnsureBuilt();
        for (int k = 1; k <= 7; ++k) EXPECT_TRUE(SameImage(*chain.levels[k], *fresh.levels[k])) << c.name << ", level " << k;
    }
}

// Levels that memory ran out for in a rectangle update, a rebuild or a copy
// (as a selection's levels follow each change of its mask) are made from
// the base at the next build, not left without the pixels.
template <class TChain, class TTiled, class TValue>
void ExpectUpdatesWithoutMemoryMadeAtTheNextBuild(TValue value)
{
    TTiled base;
    ASSERT_TRUE(base.Resize(3 * kTileSide + 9, 2 * kTileSide - 3));
    std::mt19937 rng(4);
    const auto paint = [&](const NRECT& r) {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) base.SetPixel(x, y, value(rng));
    };
    paint(NRECT(0, 0, 2 * kTileSide, base.height));
    TChain before;  // the levels before the change
    BindBase(before, base);
    ASSERT_TRUE(before.Resize() && before.Rebuild());
    // Into level 1's second tile, empty until now: a small rectangle, which
    // takes the pixel path.
    const NRECT change(260, 10, 20, 20);
    paint(change);
    TChain fresh;
    BindBase(fresh, base);
    ASSERT_TRUE(fresh.Resize() && fresh.Rebuild());
    const struct {
        const char* name;
        void (*run)(TChain& chain, const TChain& before, const TChain& fresh, const NRECT& change);
    } cases[] = {
        {"rectangle update",
         [](TChain& chain, const TChain& before, const TChain&, const NRECT& r) {
             ASSERT_TRUE(chain.CopyLevels(before));
             CFailingAllocation fail;
             chain.UpdateRect(r.x, r.y, r.width, r.height);
         }},
        {"rebuild",
         [](TChain& chain, const TChain&, const TChain&, const NRECT&) {
             CFailingAllocation fail;
             chain.Rebuild();
         }},
        {"copy",
         [](TChain& chain, const TChain&, const TChain& fresh, const NRECT&) {
             CFailingAllocation fail;
             EXPECT_FALSE(chain.CopyLevels(fresh));
         }},
    };
    for (const auto& c : cases) {
        TChain chain;
        BindBase(chain, base);
        ASSERT_TRUE(chain.Resize());
        c.run(chain, before, fresh, change);
        chain.EnsureBuilt();
        for (int k = 1; k <= 7; ++k)
            EXPECT_TRUE(SameImage(*chain.levels[k], *fresh.levels[k])) << c.name << ", level " << k;
    }
}

TEST(MangaMipmap, LevelsMemoryLackedForAreMadeAtTheNextBuild)
{
    ExpectLevelsMadeAgainOnceMemoryIsBack<TChain32, CImageTile32>(
        [](std::mt19937& r) { return static_cast<TBpp32>(r() | 0xFF000000u); });
    ExpectLevelsMadeAgainOnceMemoryIsBack<CMangaMipmap8, CImageTile8>(
        [](std::mt19937& r) { return static_cast<TBpp8>(r()); });
    ExpectLevelsMadeAgainOnceMemoryIsBack<CMangaMipmap1, CImageTile1>(
        [](std::mt19937& r) { return static_cast<TBpp1>(r() & 1); });
    ExpectUpdatesWithoutMemoryMadeAtTheNextBuild<TChain32, CImageTile32>(
        [](std::mt19937& r) { return static_cast<TBpp32>(r() | 0xFF000000u); });
    ExpectUpdatesWithoutMemoryMadeAtTheNextBuild<CMangaMipmap8, CImageTile8>(
        [](std::mt19937& r) { return static_cast<TBpp8>(r() | 1); });
    ExpectUpdatesWithoutMemoryMadeAtTheNextBuild<CMangaMipmap1, CImageTile1>(
        [](std::mt19937& r) { return static_cast<TBpp1>(r() & 1); });
}

}  // namespace
}  // namespace vorn
