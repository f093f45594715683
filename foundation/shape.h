#pragma once
#include <vector>

#include "foundation/rect.h"
#include "foundation/vector2.h"

namespace vorn {

using TPointList = std::vector<CVector2<double>>;

// Point-list transforms shared by outlines and object vertices.
// Every point p becomes (p.x * sx + dx, p.y * sy + dy).
void ScaleOffsetPoints(TPointList& points, double dx, double dy, double sx, double sy);
// Turns every point about the origin: x' = x cos a - y sin a, y' = x sin a +
// y cos a (clockwise on the y-down canvas for a positive angle).
void RotatePoints(TPointList& points, double angle);
// Turns every point about (cx, cy).
void RotatePointsAbout(TPointList& points, double cx, double cy, double angle);
// The points without any that repeats the one before it (with `closed`, nor
// a last one that repeats the first): a side of no length has no direction
// to offset an outline along.
TPointList WithoutRepeats(const TPointList& source, bool closed);
// Turn-direction vote over every corner of the closed list: -1 mostly
// clockwise on screen, 1 mostly counter-clockwise, 0 undecided or fewer
// than 3 points.
int GetPointsWinding(const TPointList& points);
// Whether (x, y) lies inside the closed polygon by the even-odd rule; false
// for fewer than 3 points.
bool PointInPolygon(const TPointList& points, double x, double y);

// One closed outline: the points in order, the last joined to the first.
// Each generator empties the list (releasing its storage) before it appends,
// so one shape serves any number of generator calls. `bounds` is the
// caller's; no operation here reads or writes it.
class CShape {
public:
    TPointList points;
    NRECT bounds;

    void ScaleOffset(double dx, double dy, double sx, double sy);
    void Rotate(double angle);
    void RotateAbout(double cx, double cy, double angle);

    // Rectangle of full size w x h centred on (cx, cy), turned by the angle:
    // 4 corners clockwise from the top-left.
    void SetRect(double cx, double cy, double w, double h, double angle);
    // The same with the edge midpoints between the corners: 8 points.
    void SetRectWithMidpoints(double cx, double cy, double w, double h, double angle);
    // Rectangle with quarter-circle corners of radius ratio * min(w, h) / 2;
    // 16..256 steps a corner, about one per 8 pixels of arc; 4 (steps + 1)
    // points.
    void SetRoundRect(double cx, double cy, double w, double h, double angle, double ratio);
    // Ellipse of full size w x h turned by the angle: 32..512 points, about
    // one per 8 pixels of the larger circle, starting at the turned x axis.
    void SetEllipse(double cx, double cy, double w, double h, double angle);
    // Star or gear: 2 n points alternating between the radius and radius *
    // ratio, the first straight above the centre.
    void SetGear(double cx, double cy, double radius, double ratio, int n);
    // Closed outline of the polyline drawn `width` wide, mitred joins and
    // square ends: 2 N points for the N source points left once each point
    // that repeats the one before is dropped, forward on the right side and
    // back on the left; none when fewer than 2 are left. Fewer than 2 source
    // points leave the shape as it was.
    void SetLineOutline(const TPointList& source, double width);
    // Quad along the segment, w0 to each side at the start and w1 at the end.
    void SetTaper(double x0, double y0, double w0, double x1, double y1, double w1);
    // Triangle with its base across the start and its apex at the end.
    void SetWedge(double x0, double y0, double x1, double y1, double w);
    // Kite from start to end, w to each side at fraction t of the way.
    void SetDiamond(double x0, double y0, double x1, double y1, double w, double t);
    // GetPointsWinding of the outline.
    int GetWinding() const;
};

// A list of outlines filled together.
class CShape2 {
public:
    std::vector<TPointList> outlines;

    // The ring of a closed outline drawn `width` wide: exactly two outlines
    // of N points each, N the source points left once each point that
    // repeats the one before (or the last, the first) is dropped (point i at
    // the vertex i + 1 of those). With `inside` the ring lies inside the
    // source, whatever its orientation: outline 0 is the inner edge and
    // outline 1 the source itself; without it the ring is centred on the
    // source. The inner edge is mitred; where a convex source has too little
    // room for that, it is instead the part of the source `width` in from
    // every side, of any number of points, and empty when the ring fills the
    // source whole. (A concave source keeps the mitred edge, which the ring
    // rule of the fills keeps inside.)
    void SetFrameBorder(const TPointList& source, double width, bool inside);
};

}  // namespace vorn
