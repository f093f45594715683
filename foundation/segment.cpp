/*
 * Plane geometry on segments and the whole lines through them, worked out from slopes.
 * IntersectLines and PointSegmentDistance pick out flat and upright lines by exact comparison
 * first, so that no zero run or zero slope becomes a divisor. PointSegmentDistance measures to the
 * whole line; ProjectsOntoSegment tells separately whether the foot falls between the ends.
 */
#include "foundation/segment.h"

#include <cmath>

namespace vorn {

void CSegment2::Set(double x0, double y0, double x1, double y1)
{
    a = {x0, y0};
    b = {x1, y1};
}

namespace {
// dy / dx of the segment's line.
double Slope(const CSegment2& s) { return (s.b.y - s.a.y) / (s.b.x - s.a.x); }
}  // namespace

CVector2<double> PointOnLineAtY(const CSegment2& s, double y)
{
    return {s.a.x + (y - s.a.y) / Slope(s), y};
}

CVector2<double> PointOnLineAtX(const CSegment2& s, double x)
{
    return {x, (x - s.a.x) * Slope(s) + s.a.y};
}

bool IntersectLines(const CSegment2& la, const CSegment2& lb, CVector2<double>& out)
{
    bool aFlat = la.a.y == la.b.y, aUpright = la.a.x == la.b.x;
    bool bFlat = lb.a.y == lb.b.y, bUpright = lb.a.x == lb.b.x;
    // A flat la fixes y, leaving only x to find on lb. A zero-length la also lands here and counts
    // as horizontal.
    if (aFlat) {
        if (bFlat) return false;
        out = bUpright ? CVector2<double>(lb.a.x, la.a.y) : PointOnLineAtY(lb, la.a.y);
        return true;
    }
    if (aUpright) {
        if (bUpright) return false;
        out = bFlat ? CVector2<double>(la.a.x, lb.a.y) : PointOnLineAtX(lb, la.a.x);
        return true;
    }
    if (bFlat) {
        out = PointOnLineAtY(la, lb.a.y);
        return true;
    }
    if (bUpright) {
        out = PointOnLineAtX(la, lb.a.x);
        return true;
    }
    double ka = Slope(la), kb = Slope(lb);
    // Only exactly equal slopes count as parallel; nearly equal ones can give a point very far
    // away.
    if (ka == kb) return false;
    double ca = la.a.y - ka * la.a.x;
    double cb = lb.a.y - kb * lb.a.x;
    double x = (cb - ca) / (ka - kb);
    out = {x, ka * x + ca};
    return true;
}

void PointSegmentDistance(const CSegment2& s, const CVector2<double>& p, double& distance,
                          double& footX, double& footY)
{
    const double x0 = s.a.x, y0 = s.a.y, x1 = s.b.x, y1 = s.b.y;
    if (x0 == x1 && y0 == y1) {
        footX = x0;
        footY = y0;
    } else if (y0 == y1) {
        footX = p.x;
        footY = y0;
    } else if (x0 == x1) {
        footX = x0;
        footY = p.y;
    } else {
        double k = Slope(s);
        double l = -1 / k;
        double c = y0 - k * x0;
        // Where the line meets the perpendicular through p: for (0, 0)-(2, 2) and p (2, 0), k = 1,
        // l = -1 and c = 0 give the foot (1, 1).
        footX = ((p.y - l * p.x) - c) / (k - l);
        footY = c + k * footX;
    }
    distance = std::sqrt((p.x - footX) * (p.x - footX) + (p.y - footY) * (p.y - footY));
}

namespace {
CVector2<double> UnitFrom(const CVector2<double>& from, const CVector2<double>& to)
{
    CVector2<double> u(to.x - from.x, to.y - from.y);
    u.Normalize(1);
    return u;
}

double Dot(const CVector2<double>& u, const CVector2<double>& v) { return u.x * v.x + u.y * v.y; }
}  // namespace

bool ProjectsOntoSegment(const CSegment2& s, const CVector2<double>& p)
{
    // The angle towards p must not be obtuse at either end: for (0, 0)-(4, 0), p (5, 3) fails at
    // b.
    return Dot(UnitFrom(s.a, p), UnitFrom(s.a, s.b)) >= 0 &&
           Dot(UnitFrom(s.b, p), UnitFrom(s.b, s.a)) >= 0;
}

}  // namespace vorn
