#pragma once
#include <cstdint>

namespace vorn {

// Mouse buttons as the input controller numbers them.
enum : int8_t { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2 };

}  // namespace vorn
