#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "filters/filter_apply.h"
#include "filters/median_cut.h"
#include "foundation/image_tile.h"

namespace vorn {

// The whole image's colours reduced by median cut to at most `colours`
// (2..256, 7 bits a channel): red, green and blue of every pixel of the
// present tiles become its palette colour, alpha stays, absent tiles stay
// absent. False when memory runs out (the image is then unchanged) or on a
// cancel answer of the progress.
bool ReduceColours32(CImageTile32& image, int32_t colours, const TProgressProc& progress);

// The Filter menu's colour reduction of the active 32-bit layer, as one
// undo step "Filter (Color Reduction)" recording the whole layer, under a
// progress window. A layer of another kind records and changes nothing; a
// lack of memory is told and leaves the layer and the history as they were.
TFilterOutcome ReduceLayerColours(CEditContext& context, int32_t colours);

}  // namespace vorn
