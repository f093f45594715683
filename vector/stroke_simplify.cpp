/*
 * Smooths strokes and thins strokes and outlines, changing the caller's list in place. Both
 * simplifiers share two passes: a scan flags points without touching the list, then a compaction
 * closes the gaps. Because flagging comes first, turns are measured between input neighbours, even
 * ones already flagged. Smoothing is separate and builds its result in a second list.
 */
#include "vector/stroke_simplify.h"

#include "foundation/numeric.h"
#include "vector/bezier_path.h"

namespace vorn {

namespace {

constexpr double kDegreesToRadians = kPi / 180;
constexpr size_t kMinStrokePoints = 7;  // simplified strokes keep at least this many

struct TSmoothWeights {
    double outer, centre;
};
// Indexed by the smoothing kind, so the rows follow the enum's order; 2 x outer + centre is 1,
// which keeps the stroke's scale and pressure range.
constexpr TSmoothWeights kSmoothWeights[] = {{0.15, 0.7}, {0.25, 0.5}, {0.3, 0.4}};

// This overload pair lets one scan template serve both point types.
CVector2<double> At(const CStrokePoint& p) { return {p.x, p.y}; }
const CVector2<double>& At(const CVector2<double>& p) { return p; }

// Marks the inner points to drop: a point goes while the turns since the
// last kept point sum below the threshold; with a minimum, the scan stops
// once only that many would remain.
template <class T>
std::vector<bool> MarkDropped(const std::vector<T>& points, double thresholdDegrees, size_t minimum, int& removed)
{
    const double threshold = thresholdDegrees * kDegreesToRadians;
    std::vector<bool> dropped(points.size(), false);
    size_t remaining = points.size();
    double sum = 0;
    removed = 0;
    // Written as m + 1 < size because size() - 1 would wrap around on an empty list.
    for (size_t m = 1; m + 1 < points.size(); ++m) {
        sum += GetTurnAngle(At(points[m - 1]), At(points[m]), At(points[m + 1]));
        // With a threshold of 10 degrees and turns of 4, 4 and 4, the sums 4 and 8 drop two
        // points; 12 keeps the third and restarts the sum.
        if (sum >= threshold) {
            sum = 0;
            continue;
        }
        dropped[m] = true;
        --remaining;
        ++removed;
        if (minimum && remaining <= minimum) break;
    }
    return dropped;
}

template <class T>
void KeepUnmarked(std::vector<T>& points, const std::vector<bool>& dropped)
{
    // out never passes i, so no unread point is overwritten.
    size_t out = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!dropped[i]) points[out++] = points[i];
    }
    points.resize(out);
}

}  // namespace

void SmoothStrokePoints(std::vector<CStrokePoint>& points, int kind)
{
    if (points.size() <= 3 || kind < kSmoothLight || kind > kSmoothStrong) return;
    const TSmoothWeights w = kSmoothWeights[kind];
    // Reading from the untouched list keeps smoothed neighbours out of later means; the copy also
    // supplies the end points.
    std::vector<CStrokePoint> smoothed(points);
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        const CStrokePoint& a = points[k - 1];
        const CStrokePoint& b = points[k];
        const CStrokePoint& c = points[k + 1];
        smoothed[k] = {(a.x * w.outer + b.x * w.centre) + c.x * w.outer,
                       (a.y * w.outer + b.y * w.centre) + c.y * w.outer,
                       (a.pressure * w.outer + b.pressure * w.centre) + c.pressure * w.outer};
    }
    points.swap(smoothed);
}

int SimplifyStrokePoints(std::vector<CStrokePoint>& points, double thresholdDegrees)
{
    if (points.size() <= kMinStrokePoints) return 0;
    int removed = 0;
    const std::vector<bool> dropped = MarkDropped(points, thresholdDegrees, kMinStrokePoints, removed);
    KeepUnmarked(points, dropped);
    return removed;
}

void SimplifyOutlinePoints(std::vector<CVector2<double>>& points, double thresholdDegrees)
{
    int removed = 0;
    const std::vector<bool> dropped = MarkDropped(points, thresholdDegrees, 0, removed);
    KeepUnmarked(points, dropped);
}

}  // namespace vorn
