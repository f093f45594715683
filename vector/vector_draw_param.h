#pragma once
#include <cstdint>

namespace vorn {

// Placement of a vector object drawn into a 32-bit image: target pixel =
// canvas point x scale + offset.
struct TVectorDrawParam {
    double offsetX = 0, offsetY = 0;  // target pixel where canvas point (0, 0) lands
    double scaleX = 1.0, scaleY = 1.0;
    uint8_t antialias = 0;            // 0 each object's own setting, 1 on, 2 off
    uint8_t viewFlag = 0;             // set only by the view
    double fillOriginX = 0, fillOriginY = 0;  // handed to fill styles; set only by the view
    bool output = false;              // comic page guides in opaque black, not on-screen blue
};

}  // namespace vorn
