#pragma once
#include <vector>

#include "foundation/rect.h"

namespace vorn {

// The monitors of the desktop, one rectangle each in desktop pixels, in the
// order the window system lists them.
class CDisplayList {
public:
    std::vector<NRECT> rects;

    // True when the point lies on some monitor (x <= px < x + width, likewise
    // y), or when no monitor is known at all.
    bool ContainsPoint(int x, int y) const;
};

}  // namespace vorn
