#include "platform/device_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/parallel_jobs.h"

namespace vorn {
namespace {

// The pixels of a surface as rows of '#' (the colour) and '.' (anything else).
std::vector<std::string> Picture(const CWindowSurface& s, uint32_t colour)
{
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) row += s.GetPixel(x, y) == colour ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(DeviceContext, PenLineLeavesOutItsEndPoint)
{
    CWindowSurface s;
    s.SetBackground(0);
    s.Resize(6, 3);
    s.PenLine(0, 0, 5, 2, 1);
    s.PenLine(5, 0, 5, 2, 2);  // a vertical line of two pixels
    EXPECT_EQ(Picture(s, 1), (std::vector<std::string>{"##....", "..##..", "....#."}));
    EXPECT_EQ(s.GetPixel(5, 0), 2u);
    EXPECT_EQ(s.GetPixel(5, 1), 2u);
    EXPECT_EQ(s.GetPixel(5, 2), 0u);
}

TEST(DeviceContext, EllipseStaysInsideItsBox)
{
    CWindowSurface s;
    s.SetBackground(0);
    s.Resize(9, 7);
    s.PenEllipse(1, 1, 8, 6, 1);
    std::vector<std::string> expected = {
        ".........",
        "...###...",
        ".##...##.",
        ".#.....#.",
        ".##...##.",
        "...###...",
        ".........",
    };
    EXPECT_EQ(Picture(s, 1), expected);
}

TEST(DeviceContext, BlitAndReadClipToBothSides)
{
    CWindowSurface s;
    s.SetBackground(0);
    s.Resize(4, 4);
    std::vector<uint32_t> src = {1, 2, 3, 4, 5, 6};  // 3 x 2
    s.Blit(-1, 3, src.data(), 12, 3, 2, 0, 0, 3, 2);
    EXPECT_EQ(s.GetPixel(0, 3), 2u);
    EXPECT_EQ(s.GetPixel(1, 3), 3u);
    EXPECT_EQ(s.GetPixel(2, 3), 0u);

    std::vector<uint32_t> dst(9, 7);  // 3 x 3, partly outside the surface
    EXPECT_TRUE(s.Read(2, 2, dst.data(), 12, 3, 3));
    EXPECT_EQ(dst, (std::vector<uint32_t>{0, 0, 7, 0, 0, 7, 7, 7, 7}));
}

// A block large enough to be copied by the worker threads in bands of rows
// lands whole and in place, clipped on every side, on one thread and on
// several.
TEST(DeviceContext, LargeBlitsLandWholeOnAnyNumberOfThreads)
{
    constexpr int kW = 700, kH = 530, kSurfaceW = 650, kSurfaceH = 600;
    std::vector<uint32_t> src(static_cast<size_t>(kW) * kH);
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 2654435761u) | 1u;
    for (int threads : {1, 0}) {
        SetParallelThreadLimit(threads);
        CWindowSurface s;
        s.SetBackground(0);
        s.Resize(kSurfaceW, kSurfaceH);
        // Clipped to (0, 5) from source (5, 1), 650 x 529.
        s.Blit(-3, 5, src.data(), kW * 4, kW, kH, 2, 1, kW - 4, kH - 1);
        SetParallelThreadLimit(0);
        for (int y = 0; y < kSurfaceH; ++y)
            for (int x = 0; x < kSurfaceW; ++x) {
                const bool inside = y >= 5 && y < 5 + 529;
                const uint32_t want = inside ? src[static_cast<size_t>(y - 4) * kW + x + 5] : 0u;
                ASSERT_EQ(s.GetPixel(x, y), want) << "threads " << threads << " at " << x << "," << y;
            }
    }
}

TEST(DeviceContext, SurfaceReportsChangesAndKeepsPixelsOnResize)
{
    CWindowSurface s;
    std::vector<std::vector<int>> changes;
    s.SetRepaintHook([&](int x, int y, int w, int h) { changes.push_back({x, y, w, h}); });
    s.SetBackground(9);
    s.Resize(2, 2);
    s.SetPixel(1, 1, 5);
    s.SetPixel(3, 3, 5);  // outside: nothing
    s.Resize(3, 3);
    EXPECT_EQ(s.GetPixel(1, 1), 5u);
    EXPECT_EQ(s.GetPixel(2, 2), 9u);
    EXPECT_EQ(changes, (std::vector<std::vector<int>>{{1, 1, 1, 1}}));
}

// Sizes passed through without a read in between leave the pixels that
// making each size at once leaves: kept where every size kept them, the
// background elsewhere, and nothing kept past a size without columns.
TEST(DeviceContext, SurfaceSizesPassedThroughUnreadKeepWhatEachSizeKept)
{
    const std::vector<std::vector<std::pair<int, int>>> walks = {
        {{6, 5}},         {{2, 7}, {6, 5}}, {{3, 3}, {8, 1}, {6, 6}},
        {{0, 4}, {5, 5}}, {{4, 0}, {4, 4}}, {{7, 7}, {4, 4}, {5, 5}},
    };
    for (const auto& walk : walks) {
        CWindowSurface lazy, eager;
        for (CWindowSurface* s : {&lazy, &eager}) {
            s->SetBackground(9);
            s->Resize(5, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 5; ++x) s->SetPixel(x, y, static_cast<uint32_t>(10 * y + x));
        }
        for (const auto& [w, h] : walk) {
            lazy.Resize(w, h);
            eager.Resize(w, h);
            eager.Bits();
        }
        ASSERT_EQ(lazy.Width(), eager.Width());
        ASSERT_EQ(lazy.Height(), eager.Height());
        for (int y = 0; y < eager.Height(); ++y)
            for (int x = 0; x < eager.Width(); ++x)
                EXPECT_EQ(lazy.GetPixel(x, y), eager.GetPixel(x, y)) << walk.size() << " sizes, at " << x << ',' << y;
    }
}

}  // namespace
}  // namespace vorn
