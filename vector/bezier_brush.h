#pragma once
#include <vector>

#include "foundation/vector2.h"
#include "vector/bezier_path.h"

namespace vorn {

// A smooth path turned into the outline polygon of a stroke of varying
// width: forward along the right of travel, back along the left, the ends
// cut square. Where the path's clip rectangle is set, segments wholly
// outside (0, 0, its width, its height) are sampled with one step.
class CBezierBrush : public CBezierPath {
public:
    // Outline with the half width w times a profile running a at the start,
    // b in the middle and c at the end (each factor clamped to 0..1).
    // Returns the number of outline points; a path without segments empties
    // the list and gives 0.
    int BuildProfileOutline(std::vector<CVector2<double>>& outline, double w, double a, double b,
                            double c) const;
    // Outline with the half width w (m + (1 - m) v) for the factor v, which
    // runs linearly between the factors of the path points (one per point:
    // segment count + 1). Returns the number of outline points; 0 with the
    // list untouched when there is no segment or the factor count is wrong.
    int BuildPressureOutline(std::vector<CVector2<double>>& outline, double w, double m,
                             const std::vector<double>& factors) const;
    // The profile factor at parameter t of segment i of `count`: a to b over
    // the first half of the path, b to c over the second, clamped to 0..1.
    static double GetProfileWidth(int i, double t, int count, double a, double b, double c);
    // (1 - t) f0 + t f1 clamped to 0..1.
    static double LerpFactor(double t, double f0, double f1);
    // (1 - m) w v + w m.
    static double ApplyMinWidth(double w, double m, double v);

private:
    // Both passes of the outline: `steps(i)` samples for segment i and the
    // half width `halfWidth(i, t)`.
    template <class TSteps, class THalfWidth>
    int BuildOutline(std::vector<CVector2<double>>& outline, TSteps steps, THalfWidth halfWidth) const;
    // The sample count of segment i: one where the clip rectangle is set and
    // the segment's control points lie wholly outside it by more than
    // `reach`, the largest half width of the outline.
    int ClippedSteps(int i, int steps, double reach) const;
};

}  // namespace vorn
