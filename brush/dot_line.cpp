/*
 * Draws lines of small square dots into 8-bit and 1-bit images. WalkDots clips the line, steps
 * along its major axis and calls a plot callback for each dot pixel with a non-zero weight;
 * DabSelectionAt supplies the selection part of that weight. TDotTracking belongs to the caller
 * and carries the marks and the last dot from one call to the next, so the segments of one stroke
 * must pass the same object in order.
 */
#include "brush/dot_line.h"

#include <algorithm>
#include <cmath>

#include "foundation/clip.h"
#include "foundation/numeric.h"

namespace vorn {

namespace {

// Step along the major axis, in pixels.
constexpr double kDotStep = 0.05;

// Marks the twentieth of the current cell that position v passes; a new cell
// starts with no marks. Returns the number of marks.
int MarkCell(double v, int32_t& cell, uint8_t (&flags)[TDotTracking::kSlots])
{
    const int32_t c = static_cast<int32_t>(v);
    // Marks last while the position stays in one cell, also across calls, so short segments can
    // add up to the threshold.
    if (c != cell) {
        std::fill(std::begin(flags), std::end(flags), 0);
        cell = c;
    }
    // Position 7.37 has the fraction 0.37, and 0.37 x 20 = 7.4 marks slot 7.
    const int slot =
        std::clamp(static_cast<int>(FractionalPart(v) * TDotTracking::kSlots), 0, TDotTracking::kSlots - 1);
    flags[slot] = 1;
    int marked = 0;
    for (uint8_t f : flags) marked += f;
    return marked;
}

// The shared walk; plot(x, y, weight) writes one pixel of a dot.
template <class TTiled, class TPlot>
bool WalkDots(const TTiled& target, double x0, double y0, double x1, double y1, int n, uint8_t opacity,
              TDotTracking& tr, bool restart, const TDabSelection& sel, TPlot plot)
{
    double dxPerY, dyPerX;
    bool xMajor;
    if (!ClipLineToSize(x0, y0, x1, y1, dxPerY, dyPerX, target.width, target.height, xMajor)) return false;
    n = std::clamp(n, 1, kMaxDotSize);
    // Major coordinate u, minor coordinate v.
    const double u0 = xMajor ? x0 : y0, u1 = xMajor ? x1 : y1;
    const double v0 = xMajor ? y0 : x0, v1 = xMajor ? y1 : x1;
    const double span = std::fabs(u1 - u0);
    // A line of zero length has no slope to divide by; it still gets one pass of the loop, so at
    // most one dot.
    const double minorPerStep = span > 0 ? kDotStep * (v1 - v0) / span : 0;
    const double majorStep = u0 > u1 ? -kDotStep : kDotStep;
    const int64_t steps = static_cast<int64_t>(span / kDotStep);
    double u = u0, v = v0;
    // The start counts as a position too: a span of 1 pixel makes 20 steps and 21 positions.
    for (int64_t k = 0; k <= steps; ++k) {
        const double x = xMajor ? u : v, y = xMajor ? v : u;
        const int marked = xMajor ? MarkCell(x, tr.column, tr.columnFlags) : MarkCell(y, tr.row, tr.rowFlags);
        // restart overrides both the threshold and the last-dot test, but only for the first
        // position, since it is cleared once that dot is done.
        if (restart || marked >= tr.threshold) {
            const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
            if (restart || px != tr.lastX || py != tr.lastY) {
                for (int i = 0; i < n; ++i) {
                    for (int j = 0; j < n; ++j) {
                        // The selection is read for each pixel of the dot: opacity 128 under
                        // selection 128 gives 64, and weight 0 writes nothing.
                        const int w = opacity * DabSelectionAt(sel, px + j, py + i) / 255;
                        if (w) plot(px + j, py + i, static_cast<uint8_t>(w));
                    }
                }
                restart = false;
                tr.lastX = px;
                tr.lastY = py;
            }
        }
        u += majorStep;
        v += minorPerStep;
    }
    return true;
}

}  // namespace

uint8_t DabSelectionAt(const TDabSelection& sel, int32_t x, int32_t y)
{
    if (!sel.mask) return 255;
    // Summed in 64 bits so that a large offset cannot overflow before the bounds test.
    const int64_t sx = static_cast<int64_t>(x) + sel.offsetX, sy = static_cast<int64_t>(y) + sel.offsetY;
    if (sx < 0 || sy < 0 || sx >= sel.mask->width || sy >= sel.mask->height) return 0;
    return sel.mask->GetPixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
}

bool DrawDotLine8(CImageTile8& target, double x0, double y0, double x1, double y1, int n, uint8_t value,
                  uint8_t opacity, TDotTracking& tracking, bool restart, const TDabSelection& sel)
{
    return WalkDots(target, x0, y0, x1, y1, n, opacity, tracking, restart, sel,
                    [&](int32_t x, int32_t y, uint8_t w) { target.BlendPixel(x, y, value, w); });
}

bool DrawDotLine1(CImageTile1& target, double x0, double y0, double x1, double y1, int n, uint8_t bit, uint8_t opacity,
                  TDotTracking& tracking, bool restart, const TDabSelection& sel)
{
    return WalkDots(target, x0, y0, x1, y1, n, opacity, tracking, restart, sel,
                    [&](int32_t x, int32_t y, uint8_t w) { target.SetPixel1(x, y, bit & 1, w); });
}

}  // namespace vorn
