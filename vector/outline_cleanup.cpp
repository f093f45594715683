#include "vector/outline_cleanup.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"

namespace vorn {

namespace {

constexpr double kSharpTurnDegrees = 88.0;
constexpr double kRadiansToTurns = 0.15915494309189535;  // 1 / (2 pi)
constexpr double kFullTurnDegrees = 360.0;
// Weights of the neighbours and the point itself in a smoothed point.
constexpr double kSideWeight = 0.3333;
constexpr double kCentreWeight = 0.3334;

int Wrap(int i, int n)
{
    if (i < 0) return i + n;
    return i >= n ? i - n : i;
}

double DirectionOf(const CVector2<double>& from, const CVector2<double>& to)
{
    return SafeAtan2(from.y - to.y, from.x - to.x);
}

// The turn between two directions in degrees, 0..180.
double TurnDegrees(double a, double b)
{
    double d = std::fabs(a - b);
    if (d >= kPi) d = 2 * kPi - d;
    return d * kRadiansToTurns * kFullTurnDegrees;
}

// The outline during a clean-up that removes points as it scans: the points
// before the scan's place lie at the front of the list and those after it at
// the back, with the removed ones as a gap between, so that a removal near
// the scan's place moves no more than a few points.
class CGapOutline {
public:
    explicit CGapOutline(TOutlinePoints& points) : points_(points), end_(static_cast<int>(points.size())) {}
    ~CGapOutline()
    {
        MoveGapTo(Size());
        points_.resize(static_cast<size_t>(front_));
    }
    CGapOutline(const CGapOutline&) = delete;
    CGapOutline& operator=(const CGapOutline&) = delete;

    int Size() const { return front_ + end_ - back_; }
    CVector2<double>& operator[](int i) { return points_[static_cast<size_t>(i < front_ ? i : i - front_ + back_)]; }
    void Erase(int i)
    {
        MoveGapTo(i);
        ++back_;
    }

private:
    void MoveGapTo(int i)
    {
        while (front_ > i) points_[static_cast<size_t>(--back_)] = points_[static_cast<size_t>(--front_)];
        while (front_ < i) points_[static_cast<size_t>(front_++)] = points_[static_cast<size_t>(back_++)];
    }

    TOutlinePoints& points_;
    int front_ = 0;  // points [0, front_) lie in place
    int back_ = 0;   // the rest lie at [back_, end_)
    int end_;
};

template <class TList>
bool IsRedundant(TList& p, int i)
{
    const int n = p.Size();
    const CVector2<double>& a = p[Wrap(i - 1, n)];
    const CVector2<double>& b = p[i];
    const CVector2<double>& c = p[Wrap(i + 1, n)];
    if (a.x == b.x && b.x == c.x) return true;
    if (a.y == b.y && b.y == c.y) return true;
    return (c.x + a.x) * 0.5 == b.x && (c.y + a.y) * 0.5 == b.y;
}

template <class TList>
int RunOrientation(TList& points, int i)
{
    const int n = points.Size();
    if (n <= 3) return -1;
    const CVector2<double>& a = points[Wrap(i - 2, n)];
    const CVector2<double>& b = points[Wrap(i + 2, n)];
    return std::fabs(a.y - b.y) >= std::fabs(a.x - b.x) ? 1 : 0;
}

// A plain list read as the helpers above read the gap outline.
struct TPlainOutline {
    const TOutlinePoints& points;
    int Size() const { return static_cast<int>(points.size()); }
    const CVector2<double>& operator[](int i) const { return points[static_cast<size_t>(i)]; }
};

bool IsWhole(double v) { return FractionalPart(v) == 0; }

}  // namespace

int GetRunOrientation(const TOutlinePoints& points, int i)
{
    TPlainOutline plain{points};
    return RunOrientation(plain, i);
}

// Both clean-ups below change the first point that qualifies and scan again
// from the start. A scan from the start would find the points before the
// change as they were, so each goes on from the first point the change can
// reach instead: the same points go, in the same order, without the time
// growing with the square of the count (a region traced across a page has
// tens of thousands of points).

int RemoveRedundantPoints(TOutlinePoints& points)
{
    if (points.size() < 4) return 0;
    int removed = 0;
    CGapOutline outline(points);
    // A point's redundancy reads its two neighbours: removing point i
    // changes points i - 1 and i, and the first point when i was the last.
    for (int i = 0; i < outline.Size();) {
        if (!IsRedundant(outline, i)) {
            ++i;
            continue;
        }
        const bool last = i + 1 == outline.Size();
        outline.Erase(i);
        ++removed;
        i = last ? 0 : std::max(i - 1, 0);
    }
    return removed;
}

int MergeUnitSteps(TOutlinePoints& points)
{
    if (points.size() < 4) return 0;
    int merged = 0;
    CGapOutline outline(points);
    // Whether a pair merges reads its own two points alone (the run's
    // orientation only says how): a merge of pair i changes point i and
    // removes the next, so the pairs before i - 1 stay as they were. When the
    // next was the first point, the list moves down by one and the pair
    // ending at point i is i - 2.
    for (int i = 0; i < outline.Size();) {
        const int j = Wrap(i + 1, outline.Size());
        CVector2<double>& a = outline[i];
        const CVector2<double>& b = outline[j];
        const bool unit = IsWhole(a.x) && IsWhole(b.x) && IsWhole(a.y) && IsWhole(b.y) &&
                          std::fabs(a.x - b.x) + std::fabs(a.y - b.y) == 1;
        const int o = unit ? RunOrientation(outline, i) : -1;
        if (o == -1) {
            ++i;
            continue;
        }
        if (o == 1) a.x = (b.x + a.x) * 0.5;
        if (o == 0) a.y = (b.y + a.y) * 0.5;
        outline.Erase(j);
        ++merged;
        i = std::max(j == 0 ? i - 2 : i - 1, 0);
    }
    return merged;
}

void SmoothOutlineCorners(TOutlinePoints& points, double threshold)
{
    const int n = static_cast<int>(points.size());
    if (n <= 3) return;
    TOutlinePoints smoothed(points.size());
    for (int i = 0; i < n; ++i) {
        const CVector2<double>& before = points[Wrap(i - 1, n)];
        const CVector2<double>& p = points[i];
        const CVector2<double>& after = points[Wrap(i + 1, n)];
        const double nearTurn = TurnDegrees(DirectionOf(before, p), DirectionOf(p, after));
        const double farTurn = TurnDegrees(DirectionOf(points[Wrap(i - 2, n)], p), DirectionOf(p, points[Wrap(i + 2, n)]));
        if (nearTurn >= kSharpTurnDegrees || farTurn >= threshold) {
            smoothed[i] = p;
            continue;
        }
        smoothed[i] = {before.x * kSideWeight + p.x * kCentreWeight + after.x * kSideWeight,
                       before.y * kSideWeight + p.y * kCentreWeight + after.y * kSideWeight};
    }
    points.swap(smoothed);
}

}  // namespace vorn
