#pragma once
#include "foundation/vector2.h"

namespace vorn {

// A line segment from (x0, y0) to (x1, y1); also stands for its whole line.
class CSegment2 {
public:
    CVector2<double> a, b;

    CSegment2() = default;
    CSegment2(double x0, double y0, double x1, double y1) : a(x0, y0), b(x1, y1) {}
    void Set(double x0, double y0, double x1, double y1);
};

// Intersection of the two infinite lines; false for parallel lines.
bool IntersectLines(const CSegment2& la, const CSegment2& lb, CVector2<double>& out);
// The point of the line at the given y (x); the line is not parallel to it.
CVector2<double> PointOnLineAtY(const CSegment2& line, double y);
CVector2<double> PointOnLineAtX(const CSegment2& line, double x);
// Distance from p to the segment's line and the foot of the perpendicular.
void PointSegmentDistance(const CSegment2& s, const CVector2<double>& p, double& distance,
                          double& footX, double& footY);
// True when the foot of the perpendicular from p lies on the segment.
bool ProjectsOntoSegment(const CSegment2& s, const CVector2<double>& p);

}  // namespace vorn
