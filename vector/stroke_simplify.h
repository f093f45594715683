#pragma once
#include <vector>

#include "foundation/vector2.h"
#include "vector/stroke_point.h"

namespace vorn {

// Cleaners of point lists before they become vector objects: a 3-tap
// smoothing of pen strokes and a simplification that drops points while
// the change of direction since the last kept point stays small. The first
// and last points are never moved or removed.

// Weights of the smoothing kinds.
enum TStrokeSmoothing : int {
    kSmoothLight = 0,   // 0.15, 0.7, 0.15
    kSmoothMedium = 1,  // 0.25, 0.5, 0.25
    kSmoothStrong = 2,  // 0.3, 0.4, 0.3
};

// Replaces every inner point by the weighted mean of it and its input
// neighbours (x, y and pressure); lists of 3 points or fewer stay.
void SmoothStrokePoints(std::vector<CStrokePoint>& points, int kind);
// Drops inner points while the turns since the last kept point add up to
// less than the threshold (degrees); stops once 7 points remain. Lists of
// 7 points or fewer stay. Returns the number removed.
int SimplifyStrokePoints(std::vector<CStrokePoint>& points, double thresholdDegrees);
// The same for outline points, with no minimum and no early stop.
void SimplifyOutlinePoints(std::vector<CVector2<double>>& points, double thresholdDegrees);

}  // namespace vorn
