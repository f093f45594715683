#pragma once
#include <cstdint>
#include <vector>

#include "brush/stroke_point.h"
#include "foundation/rect.h"

namespace vorn {

// A place on the path through a stroke's points, with the length of the span
// it lies on.
struct TStrokeSample {
    double x = 0;
    double y = 0;
    double pressure = 0;
    double length = 0;  // straight distance between the span's two end points
};

// The samples the user drew between button-down and button-up, with the rules
// that decide which samples are kept. Every read clamps its index into the
// stroke, so neighbours past both ends read as the end points.
class CStroke {
public:
    // Defaults of a new stroke; the input controller sets them anew per stroke.
    static constexpr uint32_t kDefaultMinTime = 50;
    static constexpr double kDefaultMinDistance = 5.0;
    // Points a stroke takes whatever their time and distance.
    static constexpr int kUnfilteredPoints = 8;
    // Copies of the first point a stroke started with repeatFirst begins with.
    static constexpr int kRepeatedFirstPoints = 7;

    NRECT bounds;                              // union of the rectangles the dab renderer touched
    uint32_t minTime = kDefaultMinTime;        // ms between kept points
    double minDistance = kDefaultMinDistance;  // compared with distance x scale
    uint8_t allowDuplicate = 0;                // 0: a sample on the last point is refused
    uint8_t curveInterpolation = 1;            // 1: a cardinal curve through the points
    uint8_t smoothing = 1;                     // 1: the renderer smooths each point once

    CStroke() = default;
    ~CStroke() = default;
    CStroke(const CStroke&) = delete;
    CStroke& operator=(const CStroke&) = delete;

    // Empties the bounds and the points; the five settings stay.
    void Clear();
    // The source's points and settings; the bounds stay this stroke's.
    void Assign(const CStroke& source);
    int GetCount() const { return static_cast<int>(points_.size()); }
    // The point at the index clamped into the stroke; a cleared point when
    // the stroke is empty.
    TStrokePoint GetPoint(int index) const;
    // The stored point at the clamped index; on an empty stroke a scratch
    // point that belongs to no stroke.
    TStrokePoint& PointAt(int index);
    const std::vector<TStrokePoint>& Points() const { return points_; }

    // Offers a sample. The first eight are always taken (unless they repeat
    // the last position); after that a sample must be at least minTime after
    // the last kept one (by the clock now) or at least minDistance away
    // (distance x scale), unless force is set. repeatFirst on an empty stroke
    // keeps the point seven times. True when the point was appended.
    bool AddPoint(const TStrokePoint& point, double scale, bool force, bool repeatFirst);

    // Position and pressure at t (0..1) along the straight span from point i
    // to i + 1.
    TStrokeSample InterpolateLinear(int i, double t) const;
    // Position along the cardinal curve (tension 0.2) from point i + 1 to
    // i + 2 (points i and i + 3 shape it); pressure linear; length the chord.
    TStrokeSample InterpolateCurve(int i, double t) const;
    // Point `index`; beyond the end, points that continue the last bend of
    // the stroke at 0.4 of the last span's length (needs three points).
    TStrokePoint GetPointExtrapolated(int index) const;

    // Point i with x, y and pressure the mean of points i - 1, i, i + 1.
    TStrokePoint SmoothedPointThirds(int i) const;
    // Point i with x, y and pressure the mean of points i - 1 and i + 1.
    TStrokePoint SmoothedPointHalves(int i) const;
    // Replaces point i by its thirds mean, reading the current neighbours.
    void SmoothPoint(int i);
    // One pass of the thirds (halves) mean over every point, each computed
    // from the points as they were before the pass.
    void SmoothThirds();
    void SmoothHalves();

private:
    std::vector<TStrokePoint> points_;
    TStrokePoint scratch_;

    template <class F>
    void SmoothAll(F smoothed);
};

// Stabiliser levels of the tool settings: 0 none, 1 weak, 2 medium, 3 strong.
constexpr int kStabiliserLevels = 4;
// Runs the whole-stroke smoothing passes of a stabiliser level (thirds;
// thirds, halves; thirds, halves, thirds, halves); other levels do nothing.
void StabiliseStroke(CStroke& stroke, int level);

// Direction from b to a in radians; 0 when the points are equal.
double GetPointAngle(const TStrokePoint& a, const TStrokePoint& b);

}  // namespace vorn
