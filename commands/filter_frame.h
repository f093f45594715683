#pragma once
#include <cstdint>
#include <string>

#include "commands/edit_context.h"
#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// The pair of calls that makes a filter's change of the active raster layer
// one undo step. Both work out the same rectangle in layer coordinates: the
// selection mask's tile bounds less the layer offset when a selection is
// active (not cut to the layer), else the whole layer image; the filter's
// kernel must keep to it. A vector layer, a document without layers and a
// held busy flag make both calls do nothing.

// The filter rectangle of the active layer; empty when there is none.
NRECT GetFilterRect(CEditContext& context);
// Records the layer's pixels under the rectangle, widened to `reach` where
// the kernel writes past it, under the label (nothing for an empty
// rectangle). Call after the dialog was confirmed and before the kernel
// writes.
void FilterBegin(CEditContext& context, const std::string& label, const NRECT& reach = NRECT());
// Reports the rectangle (widened to `reach`) changed once the kernel is
// done.
void FilterCommit(CEditContext& context, const NRECT& reach = NRECT());

// The end of a filter that worked on a copy of the whole image of the active
// 32-bit layer: records the layer as it is as the step `label`, swaps `work`
// in and reports the layer changed. kChangeLayerPixels; kChangeNone, with
// nothing recorded or swapped, without a document, its history or an active
// 32-bit layer.
uint32_t FilterSwapLayer32(CEditContext& context, CImageTile32& work, const std::string& label);

}  // namespace vorn
