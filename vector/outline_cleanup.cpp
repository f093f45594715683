#include "vector/outline_cleanup.h"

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

bool IsRedundant(const TOutlinePoints& p, int i)
{
    const int n = static_cast<int>(p.size());
    const CVector2<double>& a = p[Wrap(i - 1, n)];
    const CVector2<double>& b = p[i];
    const CVector2<double>& c = p[Wrap(i + 1, n)];
    if (a.x == b.x && b.x == c.x) return true;
    if (a.y == b.y && b.y == c.y) return true;
    return (c.x + a.x) * 0.5 == b.x && (c.y + a.y) * 0.5 == b.y;
}

bool IsWhole(double v) { return FractionalPart(v) == 0; }

}  // namespace

int GetRunOrientation(const TOutlinePoints& points, int i)
{
    const int n = static_cast<int>(points.size());
    if (n <= 3) return -1;
    const CVector2<double>& a = points[Wrap(i - 2, n)];
    const CVector2<double>& b = points[Wrap(i + 2, n)];
    return std::fabs(a.y - b.y) >= std::fabs(a.x - b.x) ? 1 : 0;
}

int RemoveRedundantPoints(TOutlinePoints& points)
{
    if (points.size() < 4) return 0;
    int removed = 0;
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            if (!IsRedundant(points, i)) continue;
            points.erase(points.begin() + i);
            ++removed;
            found = !points.empty();
            break;
        }
    }
    return removed;
}

int MergeUnitSteps(TOutlinePoints& points)
{
    if (points.size() < 4) return 0;
    int merged = 0;
    for (bool found = true; found;) {
        found = false;
        const int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) {
            const int j = Wrap(i + 1, n);
            CVector2<double>& a = points[i];
            const CVector2<double>& b = points[j];
            if (!IsWhole(a.x) || !IsWhole(b.x) || !IsWhole(a.y) || !IsWhole(b.y)) continue;
            const int o = GetRunOrientation(points, i);
            if (o == -1 || std::fabs(a.x - b.x) + std::fabs(a.y - b.y) != 1) continue;
            if (o == 1) a.x = (b.x + a.x) * 0.5;
            if (o == 0) a.y = (b.y + a.y) * 0.5;
            points.erase(points.begin() + j);
            ++merged;
            found = true;
            break;
        }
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
