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
// Returns UPDATE_LAYER_LIST | UPDATE_NAVI_RESIZE | UPDATE_VIEW after a
// change, else 0.
uint32_t EditLayerMirror(CEditContext& context);
uint32_t EditLayerUpsideDown(CEditContext& context);

// A rectangle of a tiled image mirrored about its vertical centre line, or
// turned about its horizontal one, row by row (column by column). Pixels
// outside the image read as 0 and writes there are dropped; tiles are made
// only for non-zero values. The progress answer is not looked at. False when
// a buffer or tile could not be allocated; the rectangle is then partly
// turned.
bool MirrorRect32(CImageTile32& image, const NRECT& rect, const TProgressProc& progress);
bool MirrorRect8(CImageTile8& image, const NRECT& rect, const TProgressProc& progress);
bool MirrorRect1(CImageTile1& image, const NRECT& rect, const TProgressProc& progress);
bool UpsideDownRect32(CImageTile32& image, const NRECT& rect, const TProgressProc& progress);
bool UpsideDownRect8(CImageTile8& image, const NRECT& rect, const TProgressProc& progress);
bool UpsideDownRect1(CImageTile1& image, const NRECT& rect, const TProgressProc& progress);

}  // namespace vorn
