#pragma once
#include <vector>

#include "foundation/rect.h"
#include "foundation/vector2.h"

namespace vorn {

// One closed outline: the points in order, the last joined to the first.
class CShape {
public:
    std::vector<CVector2<double>> points;
    NRECT bounds;
};

// A list of outlines filled together.
class CShape2 {
public:
    std::vector<std::vector<CVector2<double>>> outlines;
};

}  // namespace vorn
