/*
 * Snaps image points to a grid. SnapToGrid chooses a step for each axis from the shape snap mode,
 * with CmStep turning centimetres into pixels, and RoundToGridStep then rounds each coordinate on
 * its own.
 */
#include "view/snap_grid.h"

#include <cmath>
#include <cstdint>

#include "foundation/units.h"
#include "view/manga_system.h"
#include "view/snap_settings.h"

namespace vorn {

namespace {

constexpr double kThousandths = 1000.0;
constexpr double kMmInCm = 0.1;

double CmStep(double cm, int dpi) { return cm * dpi / kCmPerInch; }

}  // namespace

double RoundToGridStep(double v, double step)
{
    // Written as a negation so that a NaN step also ends here. Past this test d is at least 1, so
    // the division cannot be by zero.
    if (!(step >= kMinGridStep)) return std::floor(v + 0.5);
    // Negative coordinates mirror positive ones, so that the grid is the same
    // on both sides of the origin.
    if (v < 0) return -RoundToGridStep(-v, step);
    const int64_t c = static_cast<int64_t>(v * kThousandths);
    const int64_t d = static_cast<int64_t>(step * kThousandths);
    const int64_t e = c / d;
    const int64_t r = c % d;
    // For 17 and a step of 10, r is 7000, above 5000, which gives 20; for 15, r is exactly 5000
    // and the result is 10.
    const int64_t m = r > d / 2 ? d * e + d : d * e;
    return std::trunc(static_cast<double>(m) / kThousandths + 0.5);
}

void SnapToGrid(const TSnapSettings* snap, const TGridSettings* grid, int dpi, double x, double y, double& outX,
                double& outY)
{
    if (!snap || !grid) return;
    outX = std::trunc(x + 0.5);
    outY = std::trunc(y + 0.5);
    switch (snap->shapeSnap) {
    case kShapeSnapGrid:
        // A hidden grid leaves the whole-pixel values set above.
        if (!grid->visible) return;
        if (grid->unit == kGridCentimetres) {
            outX = RoundToGridStep(x, CmStep(grid->cmX, dpi));
            outY = RoundToGridStep(y, CmStep(grid->cmY, dpi));
        } else {
            outX = RoundToGridStep(x, grid->pixelX);
            outY = RoundToGridStep(y, grid->pixelY);
        }
        return;
    case kShapeSnapCm:
        outX = RoundToGridStep(x, CmStep(1.0, dpi));
        outY = RoundToGridStep(y, CmStep(1.0, dpi));
        return;
    case kShapeSnapMm:
        outX = RoundToGridStep(x, CmStep(kMmInCm, dpi));
        outY = RoundToGridStep(y, CmStep(kMmInCm, dpi));
        return;
    default:
        return;
    }
}

}  // namespace vorn
