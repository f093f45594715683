#pragma once
#include <cstdint>

namespace vorn {

// The tools of the brush family, as the tool record numbers its sub-tools.
enum TBrushTool : uint8_t { kSubBrush = 0, kSubDotBrush = 1, kSubStamp = 2, kSubEraser = 3 };

}  // namespace vorn
