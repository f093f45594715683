#pragma once
#include "brush/texture_paste.h"
#include "commands/edit_context.h"

namespace vorn {

// "Fill (Texture)": the texture pasted into the active raster layer within
// the selection (the tile bounds of its mask; without a selection the whole
// canvas), as one undo step, under the busy flag. The pattern is aligned to
// the layer's own origin while the selection is read where it lies in the
// document (the command sets the parameter's mask offset). Nothing happens,
// and nothing is recorded, while the flag is set, on a hidden or locked
// layer and on a vector layer. A cancel does not stop the paste.
void EditFillTexture(CEditContext& context, const CImageTile32& texture, TTexturePasteParam param);

}  // namespace vorn
