#pragma once
#include "brush/texture_paste.h"
#include "commands/edit_context.h"

namespace vorn {

// What a texture fill did.
enum class TTextureFillResult : uint8_t { kFilled, kUnchanged, kNoMemory };

// "Fill (Texture)": the texture pasted into the active raster layer within
// the selection (the tile bounds of its mask; without a selection the whole
// canvas), as one undo step, under the busy flag. The pattern is aligned to
// the layer's own origin while the selection is read where it lies in the
// document (the command sets the parameter's mask offset). Nothing happens,
// and nothing is recorded, while the flag is set, on a hidden or locked
// layer and on a vector layer. A cancel does not stop the paste. The paste
// is worked on a copy of the layer's image, so that a lack of memory
// (kNoMemory, for the caller to tell) changes neither layer nor history.
TTextureFillResult EditFillTexture(CEditContext& context, const CImageTile32& texture, TTexturePasteParam param);

}  // namespace vorn
