#include <algorithm>
#include <cmath>

#include "foundation/image_transform.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

// The bounds of a point list as whole pixels: floored at the top left,
// ceiled at the bottom right.
NRECT PointBounds(const std::vector<CVector2<double>>& points)
{
    if (points.empty()) return NRECT();
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const auto& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Points that a turn and its inverse leave a rounding step off stay on
    // their pixel.
    constexpr double kSlack = 1e-9;
    const int left = static_cast<int>(std::floor(x0 + kSlack)), top = static_cast<int>(std::floor(y0 + kSlack));
    return NRECT(left, top, static_cast<int>(std::ceil(x1 - kSlack)) - left,
                 static_cast<int>(std::ceil(y1 - kSlack)) - top);
}

template <class F>
void ForEachPoint(CMangaVector& object, F&& f)
{
    for (auto& p : object.points) f(p);
    for (int32_t i = 0; i < object.filler.entries.count; ++i) {
        TFillerGradient& g = object.filler.entries.Get(i)->gradient;
        f(g.p0);
        f(g.p1);
    }
}

void FitBoxToPoints(CMangaVector& object)
{
    if (!object.prop.IsBoxObject()) object.box = PointBounds(object.points);
}

// Turns or flips the object with a canvas of w x h pixels: points map as
// positions on the canvas, the box as the pixels it covers.
void Turn(CMangaVector& object, int op, int w, int h)
{
    ForEachPoint(object, [&](CVector2<double>& p) {
        const double x = p.x, y = p.y;
        switch (op) {
        case kTurnRight: p = {h - y, x}; break;
        case kTurnLeft: p = {y, w - x}; break;
        case kTurnMirror: p.x = w - x; break;
        case kTurnUpsideDown: p.y = h - y; break;
        default: p = {w - x, h - y}; break;
        }
    });
    if (object.prop.IsBoxObject() && !object.box.IsEmpty()) {
        const NRECT& b = object.box;
        int32_t ax, ay, bx, by;
        MapTurn(op, w, h, b.x, b.y, ax, ay);
        MapTurn(op, w, h, b.x + b.width - 1, b.y + b.height - 1, bx, by);
        object.box.Set(std::min(ax, bx), std::min(ay, by), std::abs(bx - ax) + 1, std::abs(by - ay) + 1);
    }
    FitBoxToPoints(object);
    TransformImage(object.thumb32, op);
    TransformImage(object.thumb8, op);
}

}  // namespace

void CMangaVector::Move(int dx, int dy)
{
    box.x += dx;
    box.y += dy;
    ForEachPoint(*this, [&](CVector2<double>& p) {
        p.x += dx;
        p.y += dy;
    });
    FitBoxToPoints(*this);
}

void CMangaVector::Scale(double sx, double sy, bool keepPosition)
{
    if (!keepPosition) {
        box.x = static_cast<int32_t>(box.x * sx);
        box.y = static_cast<int32_t>(box.y * sy);
    }
    box.width = static_cast<int32_t>(box.width * sx);
    box.height = static_cast<int32_t>(box.height * sy);
    for (auto& p : points) {
        p.x *= sx;
        p.y *= sy;
    }
    FitBoxToPoints(*this);
}

void CMangaVector::RotatePoints(double a, double cx, double cy)
{
    if (prop.IsBoxObject()) return;
    const double c = std::cos(a), s = std::sin(a);
    for (auto& p : points) {
        const double x = p.x - cx, y = p.y - cy;
        p = {cx + x * c - y * s, cy + x * s + y * c};
    }
    FitBoxToPoints(*this);
}

void CMangaVector::RotateRight(int canvasWidth, int canvasHeight) { Turn(*this, kTurnRight, canvasWidth, canvasHeight); }
void CMangaVector::RotateLeft(int canvasWidth, int canvasHeight) { Turn(*this, kTurnLeft, canvasWidth, canvasHeight); }
void CMangaVector::FlipHorizontal(int canvasWidth, int canvasHeight) { Turn(*this, kTurnMirror, canvasWidth, canvasHeight); }
void CMangaVector::FlipVertical(int canvasWidth, int canvasHeight) { Turn(*this, kTurnUpsideDown, canvasWidth, canvasHeight); }
void CMangaVector::Rotate180(int canvasWidth, int canvasHeight) { Turn(*this, kTurnHalf, canvasWidth, canvasHeight); }

}  // namespace vorn
