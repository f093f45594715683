#pragma once
#include <vector>

#include "foundation/vector2.h"

namespace vorn {

// Clean-up of a traced closed outline of pixel-grid points (the bucket fill
// on a vector layer): drop points that add nothing, merge one-pixel steps
// into half steps, and pull points on gentle curves toward their neighbours
// while corners stay sharp. The outline is closed: the point before the
// first is the last. Each operation changes the list in place.
using TOutlinePoints = std::vector<CVector2<double>>;

// 1 when the run through point i (measured from i - 2 to i + 2) is more
// vertical than horizontal, 0 when it is not, -1 when the outline has 3
// points or fewer.
int GetRunOrientation(const TOutlinePoints& points, int i);
// Removes, one at a time and rescanning from the start, every point that lies
// on a horizontal or vertical run with its neighbours or is exactly their
// midpoint; returns the number removed (0 for fewer than 4 points). An
// outline on one line ends empty.
int RemoveRedundantPoints(TOutlinePoints& points);
// Merges each unit step between two whole-number points into a half step
// across the run (x halved on a vertical run, y on a horizontal one),
// dropping the second point, rescanning from the start after each merge;
// returns the number of merges (0 for fewer than 4 points).
int MergeUnitSteps(TOutlinePoints& points);
// Replaces every point whose turn to its neighbours is below 88 degrees and
// whose turn measured two points to each side is below the threshold
// (degrees) by the weighted mean of it and its neighbours; lists of 3 points
// or fewer stay.
void SmoothOutlineCorners(TOutlinePoints& points, double threshold);

}  // namespace vorn
