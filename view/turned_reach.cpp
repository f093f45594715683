#include "view/turned_reach.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Whole columns covering the points xMin .. xMax.
TColumnSpan Covering(double xMin, double xMax)
{
    return TColumnSpan{static_cast<int>(std::floor(xMin)), static_cast<int>(std::ceil(xMax)) + 1};
}

}  // namespace

TColumnSpan TTurnedReach::RowSpan(int y0, int y1) const
{
    const double top = y0, bottom = y1;
    if (anyTurn) {
        const double r = std::hypot(halfW, halfH);
        const double dy = std::clamp(cy, top, bottom) - cy;
        if (std::fabs(dy) > r) return {};
        const double half = std::sqrt(r * r - dy * dy);
        return Covering(cx - half, cx + half);
    }
    // The turned rectangle is convex: within the band its columns run
    // between the least and greatest x of its corners inside the band and
    // of its edges' crossings of the band's two borders.
    const double c = std::cos(angle), s = std::sin(angle);
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        const double u = signs[i][0] * halfW, v = signs[i][1] * halfH;
        px[i] = cx + u * c - v * s;
        py[i] = cy + u * s + v * c;
    }
    double xMin = HUGE_VAL, xMax = -HUGE_VAL;
    auto take = [&](double x) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    };
    for (int i = 0; i < 4; ++i) {
        if (py[i] >= top && py[i] <= bottom) take(px[i]);
        const int j = (i + 1) % 4;
        if (py[i] == py[j]) continue;
        for (double border : {top, bottom}) {
            const double t = (border - py[i]) / (py[j] - py[i]);
            if (t >= 0 && t <= 1) take(px[i] + t * (px[j] - px[i]));
        }
    }
    if (xMin > xMax) return {};
    return Covering(xMin, xMax);
}

}  // namespace vorn
