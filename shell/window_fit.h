#pragma once
#include <vector>

#include "foundation/rect.h"

namespace vorn {

// Where a window goes so that a person can reach all of it, given the parts
// of the monitors that windows may take (desktop pixels). A window that lies
// wholly inside one of the areas, or that has no area to go to, stays where
// it is. Any other moves into the area it overlaps most (the first area when
// it overlaps none), shrunk to that area where it is larger.
NRECT FitOnScreen(const NRECT& window, const std::vector<NRECT>& areas);

}  // namespace vorn
