/*
 * Picks the monitor area that suits a window by comparing overlaps, then clamps the size first and
 * the position second, because the position's upper bound depends on the final size.
 */
#include "shell/window_fit.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

int64_t OverlapArea(const NRECT& a, const NRECT& b)
{
    NRECT common;
    common.Intersect(a, b);
    return static_cast<int64_t>(common.width) * common.height;
}

}  // namespace

NRECT FitOnScreen(const NRECT& window, const std::vector<NRECT>& areas)
{
    const NRECT* target = nullptr;
    // Below any real overlap, so the first non-empty area is taken even when it overlaps by 0.
    int64_t most = -1;
    for (const NRECT& area : areas) {
        if (area.IsEmpty()) continue;
        if (area.ContainsRect(window)) return window;
        const int64_t overlap = OverlapArea(window, area);
        if (overlap > most) {
            most = overlap;
            target = &area;
        }
    }
    if (!target) return window;
    const NRECT& a = *target;
    const int32_t w = std::clamp(window.width, 1, a.width), h = std::clamp(window.height, 1, a.height);
    const int32_t x = std::clamp(window.x, a.x, a.x + a.width - w);
    const int32_t y = std::clamp(window.y, a.y, a.y + a.height - h);
    return NRECT(x, y, w, h);
}

}  // namespace vorn
