/*
 * Tests a desktop point against the monitor rectangles; an empty list accepts every point.
 */
#include "shell/display_list.h"

namespace vorn {

bool CDisplayList::ContainsPoint(int x, int y) const
{
    if (rects.empty()) return true;
    for (const NRECT& r : rects) {
        if (r.Contains(x, y)) return true;
    }
    return false;
}

}  // namespace vorn
