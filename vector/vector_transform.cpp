#include <algorithm>
#include <cmath>

#include "foundation/image_transform.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

// Every point of the object's geometry and every gradient end point: the
// vertices, the stroke points' positions and the fill entries' ends.
template <class F>
void ForEachPoint(CMangaVector& object, F&& f)
{
    for (auto& p : object.vertices) f(p);
    for (auto& p : object.strokePoints) {
        CVector2<double> v(p.x, p.y);
        f(v);
        p.x = v.x;
        p.y = v.y;
    }
    for (int32_t i = 0; i < object.filler.entries.count; ++i) {
        TFillerGradient& g = object.filler.entries.Get(i)->gradient;
        f(g.p0);
        f(g.p1);
    }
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
}

void CMangaVector::Scale(double sx, double sy, bool keepPosition)
{
    if (!keepPosition) {
        box.x = static_cast<int32_t>(box.x * sx);
        box.y = static_cast<int32_t>(box.y * sy);
    }
    box.width = static_cast<int32_t>(box.width * sx);
    box.height = static_cast<int32_t>(box.height * sy);
    for (auto& p : vertices) {
        p.x *= sx;
        p.y *= sy;
    }
    for (auto& p : strokePoints) {
        p.x *= sx;
        p.y *= sy;
    }
}

void CMangaVector::RotatePoints(double a, double cx, double cy)
{
    if (!prop.IsRotatable()) return;
    const double c = std::cos(a), s = std::sin(a);
    auto turn = [&](double& px, double& py) {
        const double x = px - cx, y = py - cy;
        px = cx + x * c - y * s;
        py = cy + x * s + y * c;
    };
    for (auto& p : vertices) turn(p.x, p.y);
    for (auto& p : strokePoints) turn(p.x, p.y);
}

void CMangaVector::RotateCanvasRight(int canvasWidth, int canvasHeight) { Turn(*this, kTurnRight, canvasWidth, canvasHeight); }
void CMangaVector::RotateCanvasLeft(int canvasWidth, int canvasHeight) { Turn(*this, kTurnLeft, canvasWidth, canvasHeight); }
void CMangaVector::FlipHorizontal(int canvasWidth, int canvasHeight) { Turn(*this, kTurnMirror, canvasWidth, canvasHeight); }
void CMangaVector::FlipVertical(int canvasWidth, int canvasHeight) { Turn(*this, kTurnUpsideDown, canvasWidth, canvasHeight); }
void CMangaVector::RotateCanvas180(int canvasWidth, int canvasHeight) { Turn(*this, kTurnHalf, canvasWidth, canvasHeight); }

}  // namespace vorn
