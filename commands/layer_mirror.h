#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// Mirrors the active layer left-right (EditLayerMirror) or turns it upside
// down (EditLayerUpsideDown) as one undo step, "Layer Edit (Mirror)" or
// "Layer Edit (Upside Down)". With a rectangular or whole-canvas selection
// only the selection's bounding rectangle turns, about its own centre; a
// free-form selection stops the command. On a vector layer the selected
// objects turn across the canvas and the caller records the undo step.
// Nothing while the busy flag is set or on a hidden or locked layer. A
// raster turn is all or nothing: when memory runs out the layer and the
// history stay as they were and "not enough memory" is shown.
// Returns kChangeLayerContent after a raster change, kChangeObjects on a
// vector layer, else kChangeNone.
uint32_t EditLayerMirror(CEditContext& context);
uint32_t EditLayerUpsideDown(CEditContext& context);

}  // namespace vorn
