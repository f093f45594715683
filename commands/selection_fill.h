#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// The Edit menu's fills of the active raster layer through the selection,
// each one undo step of the layer's pixels. The selection's pixel (x, y)
// acts on the layer pixel (x - offset x, y - offset y), like every other
// masked edit. None of them runs while the busy flag is set. Results are
// kChangeLayerContent, or kChangeNone when refused (busy, no active layer,
// hidden, locked or vector layer). A fill that finds no memory for some of
// the tiles it paints is taken back whole, leaving no step, and the person
// is told.
//
// Colour to ink here: 255 - luminance on 8-bit layers; 1-bit layers always
// get ink where the mask is 128 or more.

// "Fill (Selected)": the colour painted by the selection's coverage (32 bit:
// laid over, straight alpha), or over the whole layer without a selection.
// A vector layer is left alone.
uint32_t EditFillSelected(CEditContext& context, uint32_t colour);
// "Fill (Border)": the colour painted through a band along the selection's
// edge: kind 0 inside (width w), 1 outside, 2 centred on it (grown by
// w - w / 2, shrunk by w / 2); any other kind paints nothing. 0 without a
// selection, and 0 with nothing recorded when the progress cancels the
// band's grow or shrink.
uint32_t EditFillBorder(CEditContext& context, uint32_t colour, int32_t kind, int32_t width,
                        const TProgressProc& progress);
// "Clear (Selected)": ink and alpha taken away by the selection's coverage,
// tiles left empty freed; without a selection every tile of the layer goes.
uint32_t EditClearSelected(CEditContext& context);

}  // namespace vorn
