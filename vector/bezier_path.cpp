#include "vector/bezier_path.h"

#include <cmath>

#include "foundation/numeric.h"

namespace vorn {

namespace {

// Segment lengths are measured with this many chords.
constexpr int kLengthChords = 5;
// Flattening: 5 samples up to 40 units, then one per 10 units.
constexpr int kFlattenSteps = 5;
constexpr double kFlattenLongLength = 40;
constexpr double kFlattenStepsPerUnit = 0.1;
// Outline steps by length (see GetOutlineSteps).
constexpr double kOutlineShortLength = 4;
constexpr double kOutlineMediumLength = 15;
constexpr double kOutlineLongLength = 30;
constexpr double kOutlineMediumStepsPerUnit = 0.2;
constexpr double kOutlineLongStepsPerUnit = 0.1;
// No segment takes more steps than this, however long it is. A stroke scaled
// up far beyond the canvas and shown at a deep zoom has segments of 10^8
// target pixels and more; one step per 10 of them made an outline of
// gigabytes and froze the view at each redraw. A segment long enough to reach
// the limit (1.3 million pixels) curves so gently over a step of its length
// divided by the limit that the chords stay within a small fraction of a
// pixel of the curve.
constexpr int kMaxSegmentSteps = 1 << 17;
// Parameter step of the finite difference that gives the normal.
constexpr double kNormalDelta = 0.001;

// Steps for a segment `length` long at `perUnit` steps per unit, truncated.
int StepsForLength(double length, double perUnit)
{
    const double steps = length * perUnit;
    return steps < kMaxSegmentSteps ? static_cast<int>(steps) : kMaxSegmentSteps;
}

}  // namespace

void CBezierPath::Clear()
{
    std::vector<CBezier>().swap(xs);
    std::vector<CBezier>().swap(ys);
}

void CBezierPath::Resize(int n)
{
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    xs.resize(count);
    ys.resize(count);
}

const CBezier* CBezierPath::GetSegmentX(int i) const
{
    if (i < 0 || i >= Count()) return nullptr;
    return &xs[static_cast<size_t>(i)];
}

double CBezierPath::GetSegmentLength(int i, int n) const
{
    if (i < 0 || i >= Count()) return 0;
    return BezierLength2D(xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)], n);
}

NRECT CBezierPath::GetSegmentBounds(int i) const
{
    const CBezier& x = xs[static_cast<size_t>(i)];
    const CBezier& y = ys[static_cast<size_t>(i)];
    NRECT r;
    r.AddPoint(static_cast<int32_t>(x.p0), static_cast<int32_t>(y.p0));
    r.AddPoint(static_cast<int32_t>(x.p1), static_cast<int32_t>(y.p1));
    r.AddPoint(static_cast<int32_t>(x.p2), static_cast<int32_t>(y.p2));
    r.AddPoint(static_cast<int32_t>(x.p3), static_cast<int32_t>(y.p3));
    return r;
}

bool CBezierPath::GetPoint(int i, double t, double& x, double& y) const
{
    if (i < 0 || i >= Count()) return false;
    x = xs[static_cast<size_t>(i)].Evaluate(t);
    y = ys[static_cast<size_t>(i)].Evaluate(t);
    return true;
}

bool CBezierPath::GetNormal(int i, double t, double d, double& x, double& y) const
{
    if (i < 0 || i >= Count()) return false;
    // The end of an inner segment is the start of the next one.
    if (t >= 1 && i + 1 < Count()) return GetNormal(i + 1, t - 1, d, x, y);
    double px, py, qx, qy;
    GetPoint(i, t, px, py);
    GetPoint(i, t + kNormalDelta, qx, qy);
    const double dx = qx - px, dy = qy - py;
    const double c = std::cos(kPi / 2), s = std::sin(kPi / 2);
    double nx = dx * c - dy * s, ny = dx * s + dy * c;
    const double length = std::sqrt(nx * nx + ny * ny);
    if (length != 0) {
        nx /= length;
        ny /= length;
    }
    x = px + d * nx;
    y = py + d * ny;
    return true;
}

int CBezierPath::GetFlattenSteps(int i) const
{
    const double length = GetSegmentLength(i, kLengthChords);
    if (length > kFlattenLongLength) return StepsForLength(length, kFlattenStepsPerUnit);
    return kFlattenSteps;
}

int CBezierPath::GetOutlineSteps(int i, int defaultSteps) const
{
    const double length = GetSegmentLength(i, kLengthChords);
    int steps = defaultSteps;
    if (!(length >= kOutlineShortLength)) steps = 1;
    if (length > kOutlineMediumLength) steps = StepsForLength(length, kOutlineMediumStepsPerUnit);
    if (length > kOutlineLongLength) steps = StepsForLength(length, kOutlineLongStepsPerUnit);
    return steps;
}

void CBezierPath::FlattenSegment(int i, std::vector<CVector2<double>>& out) const
{
    const CBezier& x = xs[static_cast<size_t>(i)];
    const CBezier& y = ys[static_cast<size_t>(i)];
    if (x.IsLine() && y.IsLine()) {
        out.push_back({x.p3, y.p3});
        return;
    }
    // The step is summed in doubles, so rounding may add one sample just
    // before t = 1; that is the established sampling and is kept.
    const double step = 1.0 / GetFlattenSteps(i);
    for (double t = 0; t < 1; t += step) out.push_back({x.Evaluate(t), y.Evaluate(t)});
}

int CBezierPath::Flatten(std::vector<CVector2<double>>& out) const
{
    for (int i = 0; i < Count(); ++i) FlattenSegment(i, out);
    return Count();
}

double GetTurnAngle(const CVector2<double>& a, const CVector2<double>& b,
                    const CVector2<double>& c)
{
    const double u = SafeAtan2(b.y - a.y, b.x - a.x);
    const double v = SafeAtan2(c.y - b.y, c.x - b.x);
    double d = std::fabs(v - u);
    if (d >= kPi) d = 2 * kPi - d;
    return d;
}

}  // namespace vorn
