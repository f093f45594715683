#include "view/ants_draw.h"

#include <cmath>

#include "foundation/numeric.h"
#include "platform/device_context.h"
#include "view/view_info.h"

namespace vorn {

namespace {

constexpr int kDashBit = 4;

// A turned position cut toward zero. A quarter turn's sine and cosine are
// whole but for their last bit, which would put a position of 5 at
// 4.999... and cut it a pixel short; such near-whole positions count as
// whole.
int CutTurned(double v)
{
    constexpr double kWholeWithin = 1e-9;
    const double whole = std::round(v);
    return static_cast<int>(std::fabs(v - whole) < kWholeWithin ? whole : v);
}

}  // namespace

void DrawAntsOutline(CDeviceContext* dc, const CAnts& ants, int phase, TBpp32 first, TBpp32 second, int baseX,
                     int baseY)
{
    if (!dc) return;
    const double a = NormalizeAngleOnce(ants.angle);
    const int degrees = static_cast<int>(a * 180 / kPi) % 360;
    const bool swap = (degrees >= 45 && degrees <= 135) || (degrees >= 225 && degrees <= 315);
    const double c = std::cos(a), s = std::sin(a), scale = ants.zoom;
    const int run = scale >= 1 ? static_cast<int>(std::ceil(scale)) : 1;
    const NRECT& clip = ants.clip;
    int lastX = INT32_MIN, lastY = INT32_MIN;
    for (const TAntsData& e : ants.segments) {
        // An edge is drawn on the window pixels right of or below its grid
        // line; those of the right and bottom canvas border would fall off
        // the canvas and are drawn one window pixel inside, on its last
        // column or row whatever the zoom.
        double u = e.x * scale, v = e.y * scale;
        if (e.vertical && e.x == ants.maskWidth) u -= 1;
        if (!e.vertical && e.y == ants.maskHeight) v -= 1;
        if (a != 0) {
            const double tu = u * c - v * s;
            v = u * s + v * c;
            u = tu;
        }
        int px = CutTurned(u), py = CutTurned(v);
        if (ants.mirror) px = -px;
        px += ants.originX + baseX;
        py += ants.originY + baseY;
        // Zoomed in, an edge is a run of window pixels reaching `run` from
        // its start, which may lie outside the clip with the rest inside.
        if (px < clip.x - run || py < clip.y - run || px >= clip.x + clip.width + run ||
            py >= clip.y + clip.height + run)
            continue;
        if (scale < 1 && px == lastX && py == lastY) continue;
        lastX = px;
        lastY = py;
        // A vertical edge runs along the turned y direction, a horizontal one
        // along the turned x direction.
        const double dx = e.vertical ? -s : c, dy = e.vertical ? c : s;
        for (int k = 0; k < run; ++k) {
            const int x = px + static_cast<int>(std::lround(k * dx * (ants.mirror ? -1 : 1)));
            const int y = py + static_cast<int>(std::lround(k * dy));
            if (!clip.Contains(x, y)) continue;
            const int d = (e.vertical != swap) ? y : x;
            dc->SetPixel(x, y, ((phase + d) & kDashBit) ? second : first);
        }
    }
}

}  // namespace vorn
