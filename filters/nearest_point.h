#pragma once
#include <vector>

#include "foundation/vector2.h"
#include "vector/bezier_path.h"

namespace vorn {

// Distance searches of the tone-curve editor. The out values start at
// segment 0, t = 0, index 0; on ties the later sample wins.

// The distance from (x, y) to the nearest sampled point of the path: six
// samples a segment, then two a pixel of the chosen segment's length.
// The path must hold a segment.
double BezierPathNearestPoint(const CBezierPath& path, double x, double y, int& segment, double& t);
// On the last segment whose end controls span x (first <= x < last; segment
// 0 when none), the smallest |x - point.x| over two samples a pixel, with
// the parameter of that sample.
double BezierPathNearestX(const CBezierPath& path, double x, int& segment, double& t);
// The distance from (x, y) to the nearest point of a non-empty list.
double PointListNearestVertex(const std::vector<CVector2<double>>& points, double x, double y, int& index);

}  // namespace vorn
