#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// Where a filter kernel works: the target rectangle in the image's
// coordinates, an optional selection mask that weighs each result against
// the kernel's input (read at the image position plus the mask offset), and
// an optional progress callback.
struct TFilterArea {
    TProgressProc progress;
    NRECT rect;
    const CImageTile8* mask = nullptr;
    int32_t maskOffsetX = 0;
    int32_t maskOffsetY = 0;
};

}  // namespace vorn
