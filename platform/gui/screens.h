#pragma once
#include <vector>

namespace vorn {

// One monitor of the desktop, in desktop pixels.
struct TMonitorRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The monitors in the order the window system lists them (the primary one
// first).
std::vector<TMonitorRect> ListMonitors();
// The part of each monitor that windows may take (without the desktop's
// panels), in the same order.
std::vector<TMonitorRect> ListMonitorAreas();

// System measures the windows use: the primary screen's size, the size of
// its area for windows (without panels), and the whole desktop's box.
enum TSystemMetric {
    kMetricScreenWidth,
    kMetricScreenHeight,
    kMetricFullScreenWidth,   // the area a maximised window's client gets
    kMetricFullScreenHeight,
    kMetricVirtualScreenWidth,
    kMetricVirtualScreenHeight,
};
int GetSystemMetric(TSystemMetric metric);

}  // namespace vorn
