#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// "Select (Auto)", "Select (+Auto)", "Select (-Auto)": the magic wand. The
// 4-connected area around the clicked pixel (x, y in document pixels) whose
// colour matches it is merged into the selection by the combine mode: on
// the document composite (wand reference 0) within the wand threshold, or on
// the active layer's own image at its offset: 32-bit within the threshold,
// 8-bit and 1-bit only the clicked value. Holds the busy flag and shows the
// cancellable progress window; a click outside the source, a cancel or a
// vector layer changes and records nothing.
void EditSelectAuto(CEditContext& context, int32_t x, int32_t y, uint8_t combineMode,
                    const TProgressProc& progress);

}  // namespace vorn
