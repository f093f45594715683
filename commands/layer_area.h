#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// The inked area of the active 1-bit or 8-bit layer grown ("Layer (Extend)")
// or shrunk ("Layer (Shrink)") by a radius in pixels, as one undo step of the
// whole layer image, under the busy flag. Nothing happens, and nothing is
// recorded, while the flag is set, on a hidden or locked layer, on 32-bit
// and vector layers, and when the progress answers cancel; after a change
// the whole layer is reported changed.
void EditLayerExtend(CEditContext& context, int32_t radius, const TProgressProc& progress);
void EditLayerShrink(CEditContext& context, int32_t radius, const TProgressProc& progress);

}  // namespace vorn
