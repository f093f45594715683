#pragma once
#include <cstdint>

namespace vorn {

// A place in a tiled image's grid.
struct TTilePosition {
    int32_t column = 0, row = 0;
};

}  // namespace vorn
