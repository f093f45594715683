/*
 * Holds a view's zoom, scroll and turn and maps points between the image and the unrotated view.
 * The step commands look up the table entry nearest the current zoom and move one entry on, so the
 * table must be ascending and not empty. The point mappings use zoom and scroll alone, while
 * ScrollByRotated also applies the angle and the mirroring.
 */
#include "view/view_info.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"

namespace vorn {

namespace {

constexpr double kThirdStep = 1.33;
// Powers of two of the steps from 1/64 up to 1/2, each also times 1.33.
constexpr double kFractionSteps[] = {1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2};
constexpr double kSmallSteps[] = {1.0 / 1024, 1.0 / 512, 1.0 / 256, 1.0 / 128};
constexpr double kLargeSteps[] = {1, 1.5, 2, 3, 4, 6, 8, 16, 32, 64};

}  // namespace

double NormalizeAngleOnce(double a)
{
    if (a < 0) a += kTwoPi;
    // Not an else: a tiny negative angle plus 2π can round to exactly 2π, which this brings back
    // to 0.
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

void CMangaViewInfo::BuildZoomSteps(bool smallSteps)
{
    zoomSteps.clear();
    if (smallSteps) zoomSteps.assign(std::begin(kSmallSteps), std::end(kSmallSteps));
    // The 1.33 multiple of a fraction stays below the next fraction, as in 1/64, 0.0208, 1/32, so
    // appending in this order keeps the table ascending.
    for (double f : kFractionSteps) {
        zoomSteps.push_back(f);
        zoomSteps.push_back(kThirdStep * f);
    }
    zoomSteps.insert(zoomSteps.end(), std::begin(kLargeSteps), std::end(kLargeSteps));
}

void CMangaViewInfo::SetZoom(double z) { zoom = std::clamp(z, zoomSteps.front(), zoomSteps.back()); }

double CMangaViewInfo::NearestZoomStep(double z, int& index) const
{
    index = 0;
    double best = zoomSteps[0];
    for (size_t i = 0; i < zoomSteps.size(); ++i) {
        if (std::fabs(zoomSteps[i] - z) < std::fabs(best - z)) {
            best = zoomSteps[i];
            index = static_cast<int>(i);
        }
    }
    return best;
}

double CMangaViewInfo::ZoomStepAt(int index) const
{
    if (index < 0) return zoomSteps.front();
    if (index >= static_cast<int>(zoomSteps.size())) return zoomSteps.back();
    return zoomSteps[static_cast<size_t>(index)];
}

// Starts from the nearest step, not from the zoom itself: at 0.9 the nearest is 1, so the result
// is 1.5.
void CMangaViewInfo::ZoomInStep()
{
    int i = 0;
    NearestZoomStep(zoom, i);
    zoom = std::min(ZoomStepAt(i + 1), zoomSteps.back());
}

void CMangaViewInfo::ZoomOutStep()
{
    int i = 0;
    NearestZoomStep(zoom, i);
    zoom = std::max(ZoomStepAt(i - 1), zoomSteps.front());
}

void CMangaViewInfo::ViewToImage(double vx, double vy, double& ix, double& iy) const
{
    ix = (vx - scrollX) / zoom;
    iy = (vy - scrollY) / zoom;
}

void CMangaViewInfo::ImageToView(double ix, double iy, double& vx, double& vy) const
{
    ImageToViewAt(scrollX, scrollY, ix, iy, vx, vy);
}

void CMangaViewInfo::ImageToViewAt(double ox, double oy, double ix, double iy, double& vx, double& vy) const
{
    vx = ox + zoom * ix;
    vy = oy + zoom * iy;
}

void CMangaViewInfo::ImageToCanvasAt(double ox, double oy, double ix, double iy, double& cx, double& cy) const
{
    // With zoom 2 and ix 20, an origin of -30 gives 10, as 30 pixels are cut off; an origin of 30
    // gives 40.
    cx = zoom * ix + std::min(ox, 0.0);
    cy = zoom * iy + std::min(oy, 0.0);
}

void CMangaViewInfo::ScrollBy(double dx, double dy)
{
    scrollX += dx;
    scrollY += dy;
}

void CMangaViewInfo::SetScroll(double x, double y)
{
    scrollX = x;
    scrollY = y;
}

void CMangaViewInfo::RoundScroll()
{
    if (zoom >= 1) return;
    scrollX = std::trunc(scrollX);
    scrollY = std::trunc(scrollY);
}

void CMangaViewInfo::SetRotation(double a) { angle = NormalizeAngleOnce(a); }

void CMangaViewInfo::ScrollByRotated(double dx, double dy)
{
    // Mirroring comes before the turn; with one axis mirrored, the other order would turn the
    // delta the opposite way. Unmirrored at a quarter turn, (10, 0) scrolls by (0, 10).
    const double x = dx * flipX, y = dy * flipY;
    const double c = std::cos(angle), s = std::sin(angle);
    ScrollBy(x * c - y * s, x * s + y * c);
}

}  // namespace vorn
