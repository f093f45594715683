#pragma once
#include "foundation/filter_area.h"

namespace vorn {

// A filter area over a whole w x h image, with no selection.
inline TFilterArea WholeOf(int32_t w, int32_t h)
{
    TFilterArea area;
    area.rect = NRECT(0, 0, w, h);
    return area;
}

}  // namespace vorn
