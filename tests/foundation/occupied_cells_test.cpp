#include "foundation/occupied_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

// The runs cover every pixel other than zero inside the clip, lie inside
// the clip, never overlap, and join neighbouring occupied cells of a row.
TEST(COccupiedCells, RunsCoverEveryPixelSetAndNothingTwice)
{
    constexpr int kSide = COccupiedCells::kCellSide;
    CImage32 image(3 * kSide + 5, 2 * kSide + 7);
    image.Fill(0);
    const struct {
        int x, y;
    } set[] = {{0, 0}, {kSide, 3}, {2 * kSide + 1, kSide - 1}, {3 * kSide + 4, 2 * kSide + 6}, {kSide + 2, kSide + 9}};
    for (const auto& p : set) image.SetPixel(p.x, p.y, 0x01000000u);
    COccupiedCells cells;
    cells.Build(image);
    const NRECT clips[] = {NRECT(0, 0, image.width, image.height), NRECT(5, 2, kSide, kSide + 20),
                           NRECT(-10, -10, 500, 500), NRECT(kSide + 1, 0, 3, 3)};
    for (const NRECT& clip : clips) {
        std::vector<int> hits(static_cast<size_t>(image.width) * image.height, 0);
        int runs = 0;
        cells.ForEachRun(clip, [&](const NRECT& r) {
            ++runs;
            NRECT inside;
            inside.Intersect(r, clip);
            EXPECT_EQ(inside, r);
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) ++hits[static_cast<size_t>(y) * image.width + x];
        });
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int n = hits[static_cast<size_t>(y) * image.width + x];
                EXPECT_LE(n, 1) << x << "," << y;
                if (image.GetPixel(x, y) && clip.Contains(x, y)) EXPECT_EQ(n, 1) << x << "," << y;
            }
        // Top row of cells: cells 0, 1 and 2 joined into one run; the
        // second row: cell 1 alone; the last row: cell 3.
        if (clip.width == image.width) EXPECT_EQ(runs, 3);
    }
    image.Fill(0);
    cells.Build(image);
    int runs = 0;
    cells.ForEachRun(NRECT(0, 0, image.width, image.height), [&](const NRECT&) { ++runs; });
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace vorn
