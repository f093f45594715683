/*
 * Records pen samples as a stroke and turns them into a path. AddPoint filters what comes in; the
 * interpolators then read the kept points for the renderer, one span at a time. Smoothing rewrites
 * points in place, either one at a time while the stroke is drawn or over the whole stroke in
 * passes. Reads go through clamped indices, so code near the ends needs no special cases, but an
 * end point then counts as its own neighbour.
 */
#include "brush/stroke.h"

#include <algorithm>
#include <cmath>

#include "foundation/bezier.h"
#include "foundation/numeric.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// Tension of the cardinal curve through the points.
constexpr double kCurveTension = 0.2;
// Spacing of extrapolated tail points, as a fraction of the last span.
constexpr double kTailStepRatio = 0.4;

CVector2<double> PositionOf(const TStrokePoint& p)
{
    return CVector2<double>(p.x, p.y);
}

}  // namespace

void CStroke::Clear()
{
    bounds.Clear();
    // Swapping with an empty vector also gives up the storage, which clear() would keep.
    std::vector<TStrokePoint>().swap(points_);
}

void CStroke::Assign(const CStroke& source)
{
    if (&source == this) return;
    points_ = source.points_;
    minTime = source.minTime;
    minDistance = source.minDistance;
    allowDuplicate = source.allowDuplicate;
    curveInterpolation = source.curveInterpolation;
    smoothing = source.smoothing;
}

TStrokePoint CStroke::GetPoint(int index) const
{
    if (points_.empty()) return TStrokePoint();
    return points_[std::clamp(index, 0, GetCount() - 1)];
}

TStrokePoint& CStroke::PointAt(int index)
{
    if (points_.empty()) {
        // Cleared at each call, so that what an earlier caller wrote here does not show up as a
        // point.
        scratch_.Clear();
        return scratch_;
    }
    return points_[std::clamp(index, 0, GetCount() - 1)];
}

bool CStroke::AddPoint(const TStrokePoint& point, double scale, bool force, bool repeatFirst)
{
    const int n = GetCount();
    // This test comes before the filter and ignores force, so a forced sample on the last position
    // is still refused.
    if (n > 0 && !allowDuplicate) {
        const TStrokePoint& last = points_.back();
        if (point.x == last.x && point.y == last.y) return false;
    }
    const uint32_t now = GetTickMs();
    if (n >= kUnfilteredPoints && !force) {
        const TStrokePoint& last = points_.back();
        // Unsigned difference: a clock wrap gives a huge gap, which passes.
        const bool lateEnough = now - last.time >= minTime;
        const bool farEnough = Hypot(point.x - last.x, point.y - last.y) * scale >= minDistance;
        // Either condition is enough to keep a sample. With the default limits, one 20 ms and 3
        // units after the last is dropped at scale 1, but kept at scale 2, where the distance
        // counts as 6.
        if (!lateEnough && !farEnough) return false;
    }
    points_.push_back(point);
    // The copies bypass the duplicate test above. They give the curve its neighbours at once: the
    // live renderer needs five points before it draws.
    if (repeatFirst && n == 0) points_.insert(points_.end(), kRepeatedFirstPoints - 1, point);
    return true;
}

TStrokeSample CStroke::InterpolateLinear(int i, double t) const
{
    const TStrokePoint p = GetPoint(i);
    const TStrokePoint q = GetPoint(i + 1);
    TStrokeSample s;
    s.x = p.x + (q.x - p.x) * t;
    s.y = p.y + (q.y - p.y) * t;
    s.pressure = p.pressure + (q.pressure - p.pressure) * t;
    s.length = Hypot(q.x - p.x, q.y - p.y);
    return s;
}

TStrokeSample CStroke::InterpolateCurve(int i, double t) const
{
    const TStrokePoint p0 = GetPoint(i);
    const TStrokePoint p1 = GetPoint(i + 1);
    const TStrokePoint p2 = GetPoint(i + 2);
    const TStrokePoint p3 = GetPoint(i + 3);
    CBezier bx, by;
    // Only the middle span, p1 to p2, is evaluated. Where clamping makes both the same point the
    // length is 0, so a caller dividing by it needs a floor of its own.
    CardinalToBezier(PositionOf(p0), PositionOf(p1), PositionOf(p2), PositionOf(p3), bx, by, kCurveTension);
    TStrokeSample s;
    s.x = bx.Evaluate(t);
    s.y = by.Evaluate(t);
    s.pressure = p1.pressure + (p2.pressure - p1.pressure) * t;
    s.length = Hypot(p2.x - p1.x, p2.y - p1.y);
    return s;
}

TStrokePoint CStroke::GetPointExtrapolated(int index) const
{
    const int n = GetCount();
    if (index < n) return GetPoint(index);
    // A bend needs two spans. Shorter strokes repeat their last point, and an empty one yields a
    // cleared point.
    if (n < 3) return GetPoint(n - 1);
    const TStrokePoint a = points_[n - 3];
    const TStrokePoint b = points_[n - 2];
    const TStrokePoint c = points_[n - 1];
    const int k = index - n + 1;
    const double a1 = GetPointAngle(b, a);
    const double a2 = GetPointAngle(c, b);
    const double turn = a2 - a1;
    const double step = kTailStepRatio * Hypot(b.x - c.x, b.y - c.y);

    // Each step turns by the last bend once more. Points (0, 0), (10, 0), (10, 10) give a turn of
    // 90 degrees and a step of 4, so the tail goes to (6, 10), then (6, 6).
    TStrokePoint out = c;
    for (int j = 1; j <= k; ++j) {
        out.x += step * std::cos(a2 + j * turn);
        out.y += step * std::sin(a2 + j * turn);
    }
    out.pressure = c.pressure + k * (c.pressure - b.pressure);
    out.orientationA = c.orientationA + k * (c.orientationA - b.orientationA);
    out.altitude = c.altitude + k * (c.altitude - b.altitude);
    out.orientationB = c.orientationB + k * (c.orientationB - b.orientationB);
    out.time = c.time + static_cast<uint32_t>(k) * (c.time - b.time);  // wraps like the clock
    // Linear continuation can overshoot: pressures 0.7 and 0.9 give 1.1 at k = 1.
    out.ClampValues();
    return out;
}

TStrokePoint CStroke::SmoothedPointThirds(int i) const
{
    const TStrokePoint before = GetPoint(i - 1);
    const TStrokePoint after = GetPoint(i + 1);
    TStrokePoint p = GetPoint(i);
    // At an end the point itself is counted twice: x values 0 and 9 move the first point to 3, so
    // each pass shortens the stroke a little.
    p.x = (before.x + p.x + after.x) / 3.0;
    p.y = (before.y + p.y + after.y) / 3.0;
    p.pressure = (before.pressure + p.pressure + after.pressure) / 3.0;
    return p;
}

TStrokePoint CStroke::SmoothedPointHalves(int i) const
{
    const TStrokePoint before = GetPoint(i - 1);
    const TStrokePoint after = GetPoint(i + 1);
    TStrokePoint p = GetPoint(i);
    // The point's own position drops out, which flattens a zigzag more strongly than the thirds
    // mean.
    p.x = 0.5 * (before.x + after.x);
    p.y = 0.5 * (before.y + after.y);
    p.pressure = 0.5 * (before.pressure + after.pressure);
    return p;
}

void CStroke::SmoothPoint(int i)
{
    if (points_.empty()) return;
    // Written in place, so smoothing point i + 1 afterwards reads the already smoothed point i.
    PointAt(i) = SmoothedPointThirds(i);
}

template <class F>
void CStroke::SmoothAll(F smoothed)
{
    // Without this copy, each point would average in a neighbour the same pass had already moved.
    CStroke before;
    before.Assign(*this);
    for (int i = 0; i < GetCount(); ++i) points_[i] = (before.*smoothed)(i);
}

void CStroke::SmoothThirds()
{
    SmoothAll(&CStroke::SmoothedPointThirds);
}

void CStroke::SmoothHalves()
{
    SmoothAll(&CStroke::SmoothedPointHalves);
}

void StabiliseStroke(CStroke& stroke, int level)
{
    // Passes of each level, in order: 1 thirds, 2 halves, 0 end.
    static const int kPasses[kStabiliserLevels][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 2, 0, 0}, {1, 2, 1, 2}};
    // The level indexes the table, so it has to be checked first.
    if (level < 0 || level >= kStabiliserLevels) return;
    for (int pass : kPasses[level]) {
        if (pass == 1) stroke.SmoothThirds();
        if (pass == 2) stroke.SmoothHalves();
    }
}

double GetPointAngle(const TStrokePoint& a, const TStrokePoint& b)
{
    return SafeAtan2(a.y - b.y, a.x - b.x);
}

}  // namespace vorn
