#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// "Select (Move)": shifts the selection's mask (not the pixels) by whole
// pixels; what moves past the canvas border is lost. Redraws the view.
void EditSelectMove(CEditContext& context, int32_t dx, int32_t dy);

}  // namespace vorn
