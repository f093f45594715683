/*
 * Checks FitOnScreen, which picks one monitor for a window and returns the window's rectangle
 * moved, and if need be shrunk, to lie inside it. Rectangles are given as x, y, width and height.
 */
#include "shell/window_fit.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace vorn {
namespace {

TEST(WindowFitTest, AWindowComesWhollyOntoTheMonitorItOverlapsMost)
{
    // The second monitor spans x from 1024 to 2944. A window at x 1000, 300 wide, has 24 columns
    // on the first and 276 on the second, so it moves to 1024. With no overlap the first monitor
    // is used: 1024 - 300 = 724.
    const std::vector<NRECT> two = {NRECT(0, 0, 1024, 570), NRECT(1024, 0, 1920, 1050)};
    const struct {
        const char* what;
        NRECT window;
        NRECT fit;
    } cases[] = {
        {"inside the first", NRECT(10, 20, 300, 200), NRECT(10, 20, 300, 200)},
        {"inside the second", NRECT(2500, 700, 300, 200), NRECT(2500, 700, 300, 200)},
        {"past the bottom", NRECT(100, 500, 300, 200), NRECT(100, 370, 300, 200)},
        {"left of every monitor", NRECT(-135, 300, 236, 80), NRECT(0, 300, 236, 80)},
        {"mostly on the second", NRECT(1000, 100, 300, 200), NRECT(1024, 100, 300, 200)},
        {"off every monitor", NRECT(5000, 5000, 300, 200), NRECT(724, 370, 300, 200)},
        {"larger than both", NRECT(-50, -50, 16384, 16384), NRECT(1024, 0, 1920, 1050)},
        {"larger than its monitor", NRECT(-50, -50, 1500, 900), NRECT(0, 0, 1024, 570)},
        {"at the far corner", NRECT(INT32_MAX - 10, INT32_MAX - 10, 100, 100), NRECT(924, 470, 100, 100)},
    };
    for (const auto& c : cases) EXPECT_EQ(FitOnScreen(c.window, two), c.fit) << c.what;
}

TEST(WindowFitTest, WithoutAMonitorTheWindowStays)
{
    const NRECT window(-5000, -5000, 300, 200);
    // Neither an empty list nor a default-constructed monitor rectangle offers a place to move to.
    EXPECT_EQ(FitOnScreen(window, {}), window);
    EXPECT_EQ(FitOnScreen(window, {NRECT()}), window);
}

}  // namespace
}  // namespace vorn
