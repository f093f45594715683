#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// What a grow or shrink of a layer's area did.
enum class TAreaResult : uint8_t { kChanged, kUnchanged, kNoMemory };

// The inked area of the active 1-bit or 8-bit layer grown ("Layer (Extend)")
// or shrunk ("Layer (Shrink)") by a radius in pixels, as one undo step of the
// whole layer image, under the busy flag. Nothing happens, and nothing is
// recorded, while the flag is set, on a hidden or locked layer, on 32-bit
// and vector layers, when the progress answers cancel and when memory runs
// out (kNoMemory, for the caller to tell); after a change the whole layer is
// reported changed.
TAreaResult EditLayerExtend(CEditContext& context, int32_t radius, const TProgressProc& progress);
TAreaResult EditLayerShrink(CEditContext& context, int32_t radius, const TProgressProc& progress);

}  // namespace vorn
