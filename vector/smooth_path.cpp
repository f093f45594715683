// Smooth paths through points: the builders of CBezierPath that pass through
// every given point, with Catmull-Rom handle directions.
#include <cmath>

#include "foundation/numeric.h"
#include "vector/bezier_path.h"

namespace vorn {

namespace {

// Handle factors: the handles are factor x k x half the chord long, so the
// closed path's handles are 0.35 k x chord and the open path's 0.3 k x chord.
constexpr double kClosedHandleFactor = 0.7;
constexpr double kOpenHandleFactor = 0.6;
// Beyond this turn a point keeps no handle beside it.
constexpr double kHandleTurnLimit = kPi / 4;
// Beyond this turn (110 degrees) a point is a corner.
constexpr double kCornerTurn = 1.9198621771937625;

double Length(const CVector2<double>& a, const CVector2<double>& b)
{
    return Hypot(b.x - a.x, b.y - a.y);
}

// Direction angle of the step from b to a, 0 for a zero step.
double StepAngle(const CVector2<double>& a, const CVector2<double>& b)
{
    return SafeAtan2(a.y - b.y, a.x - b.x);
}

size_t Wrapped(int i, int n) { return static_cast<size_t>(PositiveMod(i, static_cast<unsigned>(n))); }

}  // namespace

void CBezierPath::SetSegment(int index, const CVector2<double>& a, const CVector2<double>& b,
                             const CVector2<double>& c, const CVector2<double>& d,
                             double startFactor, double endFactor)
{
    const double half = Length(b, c) / 2;
    CVector2<double> t0(c.x - a.x, c.y - a.y), t1(d.x - b.x, d.y - b.y);
    t0.Normalize(half);
    t1.Normalize(half);
    xs[static_cast<size_t>(index)].Set(b.x, b.x + t0.x * startFactor, c.x - t1.x * endFactor, c.x);
    ys[static_cast<size_t>(index)].Set(b.y, b.y + t0.y * startFactor, c.y - t1.y * endFactor, c.y);
}

void CBezierPath::SetSmoothClosed(const std::vector<CVector2<double>>& points, double k)
{
    const int n = static_cast<int>(points.size());
    if (n < 3) return;
    Resize(n);
    const double f = k * kClosedHandleFactor;
    for (int c = 0; c < n; ++c) {
        SetSegment(c, points[Wrapped(c - 1, n)], points[Wrapped(c, n)], points[Wrapped(c + 1, n)],
                   points[Wrapped(c + 2, n)], f, f);
    }
}

void CBezierPath::SetSmoothOpen(const std::vector<CVector2<double>>& points, double k)
{
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    if (n == 2) k = 0;
    Resize(n - 1);
    const double f = k * kOpenHandleFactor;
    for (int c = 0; c + 1 < n; ++c) {
        SetSegment(c, GetPointExtrapolated(points, c - 1), points[static_cast<size_t>(c)],
                   points[static_cast<size_t>(c + 1)], GetPointExtrapolated(points, c + 2), f, f);
    }
}

void CBezierPath::SetSmoothOpenCorners(const std::vector<CVector2<double>>& points, double k,
                                       std::vector<bool>& corners)
{
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    if (n == 2) k = 0;
    Resize(n - 1);
    corners.assign(static_cast<size_t>(n), false);
    const double f = k * kOpenHandleFactor;
    for (int c = 0; c + 1 < n; ++c) {
        const CVector2<double> a = GetPointExtrapolated(points, c - 1);
        const CVector2<double>& b = points[static_cast<size_t>(c)];
        const CVector2<double>& cc = points[static_cast<size_t>(c + 1)];
        const CVector2<double> d = GetPointExtrapolated(points, c + 2);
        const double a0 = GetTurnAngle(a, b, cc), a1 = GetTurnAngle(b, cc, d);
        SetSegment(c, a, b, cc, d, a0 > kHandleTurnLimit ? 0 : f, a1 > kHandleTurnLimit ? 0 : f);
        if (a0 > kCornerTurn) corners[static_cast<size_t>(c)] = true;
        if (a1 > kCornerTurn) corners[static_cast<size_t>(c + 1)] = true;
    }
}

CVector2<double> CBezierPath::GetPointExtrapolated(const std::vector<CVector2<double>>& points,
                                                   int i)
{
    const int n = static_cast<int>(points.size());
    if (i >= 0 && i < n) return points[static_cast<size_t>(i)];
    // Ends: p0 is the end point, p1 and p2 the two before it going inward.
    const bool before = i < 0;
    const CVector2<double>& p0 = points[before ? 0 : static_cast<size_t>(n - 1)];
    if (n <= 2) return p0;
    const CVector2<double>& p1 = points[before ? 1 : static_cast<size_t>(n - 2)];
    const CVector2<double>& p2 = points[before ? 2 : static_cast<size_t>(n - 3)];
    const double theta = 2 * StepAngle(p0, p1) - StepAngle(p1, p2);
    const double step = Length(p1, p0);
    return {p0.x + step * std::cos(theta), p0.y + step * std::sin(theta)};
}

}  // namespace vorn
