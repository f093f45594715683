/*
 * Finds the nearest position on a Bezier path, or the nearest vertex of a list, by sampling rather
 * than by solving the curve. The path searches first settle on one segment, by coarse samples or
 * by its x span, then walk it in steps set by its length.
 */
#include "filters/nearest_point.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int kCoarseSamples = 6;
constexpr int kLengthChords = 16;
constexpr double kFineSamplesPerPixel = 2.0;

double DistanceSq(const CBezierPath& path, int segment, double t, double x, double y)
{
    double px = 0, py = 0;
    path.GetPoint(segment, t, px, py);
    return (px - x) * (px - x) + (py - y) * (py - y);
}

int FineSamples(const CBezierPath& path, int segment)
{
    // Truncated, so a length of 40.3 gives 80 samples and one below 0.5 gives none; callers must
    // test for 0 before dividing by the result.
    return static_cast<int>(path.GetSegmentLength(segment, kLengthChords) * kFineSamplesPerPixel);
}

}  // namespace

double BezierPathNearestPoint(const CBezierPath& path, double x, double y, int& segment, double& t)
{
    segment = 0;
    t = 0;
    double best = DistanceSq(path, 0, 0, x, y);
    for (int s = 0; s < path.Count(); ++s)
        for (int k = 0; k < kCoarseSamples; ++k) {
            const double d = DistanceSq(path, s, static_cast<double>(k) / kCoarseSamples, x, y);
            if (d > best) continue;
            best = d;
            segment = s;
            t = static_cast<double>(k) / kCoarseSamples;
        }
    const int n = FineSamples(path, segment);
    if (n > 0) {
        // The fine pass starts over at t = 0 of the chosen segment, so distance and parameter come
        // from the same set of samples.
        best = DistanceSq(path, segment, 0, x, y);
        t = 0;
        for (int j = 1; j < n; ++j) {
            const double d = DistanceSq(path, segment, static_cast<double>(j) / n, x, y);
            if (d > best) continue;
            best = d;
            t = static_cast<double>(j) / n;
        }
    }
    return std::sqrt(best);
}

double BezierPathNearestX(const CBezierPath& path, double x, int& segment, double& t)
{
    segment = 0;
    t = 0;
    for (int s = 0; s < path.Count(); ++s) {
        const CBezier* cubic = path.GetSegmentX(s);
        // There is no break, so a later segment that also spans x replaces an earlier one.
        if (cubic->p0 <= x && x < cubic->p3) segment = s;
    }
    const int n = FineSamples(path, segment);
    if (n <= 0) return 0;
    double best = 0;
    for (int j = 0; j < n; ++j) {
        double px = 0, py = 0;
        path.GetPoint(segment, static_cast<double>(j) / n, px, py);
        const double d = std::fabs(x - px);
        // best starts at 0, so the first sample must be taken unconditionally; otherwise only an
        // exact hit could replace it.
        if (j > 0 && d > best) continue;
        best = d;
        t = static_cast<double>(j) / n;
    }
    return best;
}

double PointListNearestVertex(const std::vector<CVector2<double>>& points, double x, double y, int& index)
{
    index = 0;
    double best = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double d = (points[i].x - x) * (points[i].x - x) + (points[i].y - y) * (points[i].y - y);
        if (i > 0 && d > best) continue;
        best = d;
        index = static_cast<int>(i);
    }
    return std::sqrt(best);
}

}  // namespace vorn
