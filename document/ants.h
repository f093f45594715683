#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// One unit edge of the pixel grid. Horizontal: from (x, y) to (x + 1, y),
// between pixels (x, y - 1) and (x, y). Vertical: from (x, y) to (x, y + 1),
// between pixels (x - 1, y) and (x, y).
struct TAntsData {
    int32_t x;
    int32_t y;
    bool vertical;

    bool operator==(const TAntsData& o) const { return x == o.x && y == o.y && vertical == o.vertical; }
};

// The marching-ants outline of a selection mask: every unit edge between a
// selected (non-zero) and an unselected pixel, plus the canvas border where
// the selection reaches it. The view sets the drawing fields before each draw.
class CAnts {
public:
    std::vector<TAntsData> segments;
    NRECT clip{0, 0, 99999, 99999};  // window pixels; edges drawn outside are skipped
    int32_t maskWidth = 0, maskHeight = 0;  // size of the mask the outline was built from
    int32_t originX = 0, originY = 0;
    double angle = 0;
    double zoom = 1.0;
    bool mirror = false;

    // Rebuilds the outline from the whole mask.
    void Build(const CImageTile8& mask);
    // Writes the outline of a rectangle without looking at the mask's pixels.
    void BuildRect(const CImageTile8& mask, int32_t x, int32_t y, int32_t w, int32_t h);
    // Empties the outline, releasing its memory.
    void Clear();
};

}  // namespace vorn
