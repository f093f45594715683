/*
 * Keeps 256-entry lookup tables in step with a few draggable control points, and draws them. An
 * edit changes a curve's points and then calls Update, which rebuilds the path and from it the
 * table. Picking measures against that path and drawing reads that table, so points changed
 * without an Update would leave both stale. A press picks or inserts a point and passes it to
 * MouseMove, which goes on moving it by dragIndex until MouseUp clears the drag.
 */
#include "filters/tone_curve.h"

#include <algorithm>
#include <cmath>

#include "filters/nearest_point.h"

namespace vorn {

namespace {

constexpr double kSmoothing = 1.0;
constexpr TBpp32 kCurveColours[CToneCurve::kCurves] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

double HeldHeight(double y)
{
    return y >= 0 ? std::min(255.0, y) : 0.0;
}  // not-a-number gives 0

bool IsEnd(const CToneCurveData& c, int k)
{
    return k == 0 || k == static_cast<int>(c.points.size()) - 1;
}

}  // namespace

void CToneCurveData::Reset()
{
    points = {{0, 0}, {255, 255}};
    for (int i = 0; i < 256; ++i) table[i] = i;
    path.SetSmoothOpen(points, kSmoothing);
}

void CToneCurveData::Update()
{
    const CVector2<double>& first = points.front();
    const CVector2<double>& last = points.back();
    for (int i = 0; i < 256 && i < first.x; ++i) table[i] = HeldHeight(first.y);
    // Both flat stretches may take in an entry that the path loop below writes again, so that loop
    // has to come last. With the last point at x = 200.5 this one fills 200..255, and the path
    // then replaces entry 200.
    for (int i = std::max(0, static_cast<int>(last.x)); i < 256; ++i) table[i] = HeldHeight(last.y);
    // The loop below searches this path, so it must first be rebuilt from the current points.
    path.SetSmoothOpen(points, kSmoothing);
    for (int i = std::max(0, static_cast<int>(first.x)); i < 256 && i < last.x; ++i) {
        int segment = 0;
        double t = 0, x = 0, y = 0;
        BezierPathNearestX(path, i, segment, t);
        path.GetPoint(segment, t, x, y);
        table[i] = HeldHeight(y);
    }
}

bool CToneCurveData::HitPoint(double x, double y, int& index) const
{
    return PointListNearestVertex(points, x, y, index) < kPickRadius;
}

bool CToneCurveData::HitCurve(double x, double y, int& segment, double& t) const
{
    return BezierPathNearestPoint(path, x, y, segment, t) < kPickRadius;
}

void CToneCurve::Reset()
{
    current = 0;
    changed = dragging = false;
    for (CToneCurveData& c : curves) c.Reset();
}

void CToneCurve::MouseDown(double x, double y, bool right)
{
    // A second button pressed during a drag (a pen's side button) would
    // delete the dragged point and leave the drag on its neighbour.
    if (dragging) return;
    CToneCurveData& c = curves[current];
    int segment = 0, index = 0;
    double t = 0;
    if (c.HitCurve(x, y, segment, t)) {
        if (!c.HitPoint(x, y, index)) {
            if (!right) {
                // Segment i runs from point i to point i + 1, so a point put on it takes index
                // segment + 1 and the order by x holds.
                c.points.insert(c.points.begin() + segment + 1, CVector2<double>(x, y));
                dragging = true;
                dragIndex = segment + 1;
                // Runs the clamps and the Update at once. A press just outside the square but near
                // the curve thus has its new inner point erased again and the drag ended.
                MouseMove(x, y);
            }
        } else if (!right) {
            dragging = true;
            dragIndex = index;
            MouseMove(x, y);
        } else if (!IsEnd(c, index)) {
            c.points.erase(c.points.begin() + index);
        }
    }
    c.Update();
    changed = true;
}

void CToneCurve::MouseMove(double x, double y)
{
    if (!dragging) return;
    CToneCurveData& c = curves[current];
    const int k = dragIndex;
    // Written as a negated test so that a position that is not a number also counts as outside.
    const bool outside = !(x >= 0 && x <= 255 && y >= 0 && y <= 255);
    if (outside && !IsEnd(c, k)) {
        c.points.erase(c.points.begin() + k);
        c.Update();
        dragging = false;
        return;
    }
    x = x >= 0 ? std::min(255.0, x) : 0.0;
    y = y >= 0 ? y : 0.0;
    if (k > 0 && x <= c.points[k - 1].x) x = std::trunc(c.points[k - 1].x + 0.1);
    // A right neighbour at 100 turns any x of 100 or more into trunc(99.9) = 99.
    if (k + 1 < static_cast<int>(c.points.size()) && x >= c.points[k + 1].x) x = std::trunc(c.points[k + 1].x - 0.1);
    c.points[k] = CVector2<double>(x, std::min(y, 255.0));
    c.Update();
}

void CToneCurve::MouseUp()
{
    changed = false;
    dragging = false;
}

void CToneCurve::Draw(CImage32& image) const
{
    image.Fill(0xFFFFFFFF);
    for (int i = 0; i < 256; ++i) {
        image.MixPixel(128, i, 0xFF000000, 32);
        image.MixPixel(i, 128, 0xFF000000, 32);
    }
    // The faint curves first, so that the current one lies on top.
    for (int pass = 0; pass < kCurves; ++pass) {
        // With current = 1 the order is 2, 3, 0, 1.
        const int k = (current + 1 + pass) % kCurves;
        const int opacity = k == current ? 255 : 32;
        for (int x = 0; x < 256; ++x) {
            // Rows run downward while heights run upward: height 200 lands on row 55.
            const int row = std::min(255, std::max(0, static_cast<int>(255 - curves[k].table[x])));
            image.MixPixel(x, row, kCurveColours[k], opacity);
        }
    }
    for (size_t i = 0; i < curves[current].points.size(); ++i) {
        const CVector2<double>& p = curves[current].points[i];
        const int px = static_cast<int>(p.x), py = static_cast<int>(255 - p.y);
        image.BlendFillRect(px - 3, py - 3, 6, 6, 0xFF000000, 255);
        if (IsEnd(curves[current], static_cast<int>(i))) image.BlendFillRect(px - 1, py - 1, 2, 2, 0xFFFFFFFF, 255);
    }
}

}  // namespace vorn
