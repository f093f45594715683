#pragma once
#include <vector>

#include "foundation/bezier.h"
#include "foundation/rect.h"
#include "foundation/vector2.h"

namespace vorn {

// A piecewise cubic path in the plane: per segment an x and a y cubic.
// Segment i runs from (x.p0, y.p0) at t = 0 to (x.p3, y.p3) at t = 1; the
// builders make each segment start where the one before it ends.
class CBezierPath {
public:
    CBezierPath() = default;
    CBezierPath(const CBezierPath&) = delete;
    CBezierPath& operator=(const CBezierPath&) = delete;

    // Removes every segment and releases the storage.
    void Clear();
    // Sets the count to n: lower segments keep their values, new ones are
    // zero cubics, surplus ones go.
    void Resize(int n);
    int Count() const { return static_cast<int>(xs.size()); }

    // Only the clip rectangle's width and height count: they bound the
    // visible area (0, 0, width, height) for the brush outline; empty means
    // no clipping.
    void SetClipRect(const NRECT& rect) { clip = rect; }
    const NRECT& GetClipRect() const { return clip; }

    // The x cubic of segment i; null for an index out of range.
    const CBezier* GetSegmentX(int i) const;
    // Sum of n chord lengths of segment i; 0 for an index out of range.
    double GetSegmentLength(int i, int n) const;
    // Union of the pixels of the four truncated control points of segment i
    // (a valid index).
    NRECT GetSegmentBounds(int i) const;
    // Point of segment i at t (not limited to 0..1); false, outputs
    // untouched, for an index out of range.
    bool GetPoint(int i, double t, double& x, double& y) const;
    // Point at t moved by d along the unit normal (travel turned by +90
    // degrees, right of travel on the y-down canvas). At t >= 1 of an inner
    // segment the next segment at t - 1 answers. False out of range.
    bool GetNormal(int i, double t, double d, double& x, double& y) const;
    // Flattening steps of segment i: 5, or one per 10 units beyond 40 long;
    // never more than 2^17, however long the segment.
    int GetFlattenSteps(int i) const;
    // Outline steps of segment i: 1 below 4 units, the default up to 15,
    // then one per 5 units, from over 30 one per 10 units; never more than
    // 2^17.
    int GetOutlineSteps(int i, int defaultSteps) const;
    // Appends the polygon points of segment i without its end point (the
    // next segment's start); a straight segment whose first three control
    // points agree in x and y gives its end point alone.
    void FlattenSegment(int i, std::vector<CVector2<double>>& out) const;
    // Appends every segment's points in order; returns the segment count.
    int Flatten(std::vector<CVector2<double>>& out) const;

    // Smooth paths through points: Catmull-Rom handle directions, handles
    // factor x half the chord long. k = 0 gives straight segments, 1 full
    // smoothing.
    // Closed path through every point and back to the first: n segments;
    // fewer than 3 points leave the path as it was.
    void SetSmoothClosed(const std::vector<CVector2<double>>& points, double k);
    // Open path from the first to the last point: n - 1 segments, straight
    // for 2 points; fewer than 2 points leave the path as it was.
    void SetSmoothOpen(const std::vector<CVector2<double>>& points, double k);
    // As SetSmoothOpen, with the handles removed beside turns over 45
    // degrees; `corners` gets one flag per point, true beyond 110 degrees.
    // Fewer than 2 points leave both as they were.
    void SetSmoothOpenCorners(const std::vector<CVector2<double>>& points, double k,
                              std::vector<bool>& corners);
    // P[i] for 0 <= i < n; before the start and past the end a phantom point
    // one end step further, turned once more by the end turn (the end point
    // itself with fewer than 3 points). `points` holds at least one point.
    static CVector2<double> GetPointExtrapolated(const std::vector<CVector2<double>>& points,
                                                 int i);

private:
    // Segment c from b to c with handles along the tangents c - a and d - b,
    // startFactor and endFactor times half the chord long.
    void SetSegment(int index, const CVector2<double>& a, const CVector2<double>& b,
                    const CVector2<double>& c, const CVector2<double>& d, double startFactor,
                    double endFactor);

    NRECT clip;
    std::vector<CBezier> xs;
    std::vector<CBezier> ys;
};

// Absolute change of direction at b travelling a, b, c, in radians 0..pi: 0
// straight on, pi a reversal; a zero step counts as the +x direction.
double GetTurnAngle(const CVector2<double>& a, const CVector2<double>& b,
                    const CVector2<double>& c);

}  // namespace vorn
