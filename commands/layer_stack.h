#pragma once
#include <cstdint>

#include "foundation/pixel.h"
#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The layer window's commands on the layer stack of a document, each one
// labelled undo step recorded before its change. None of them tests the
// busy flag. Every failure leaves the layers and the history as they were.
enum class TLayerResult : uint8_t {
    kDone,
    kUnchanged,  // nothing to do (no active layer, the same size, a wrong kind)
    kFull,       // the document already holds its 64 layers
    kNoMemory,
};

// A new empty layer of a kind above the active one, made active
// ("Layer Add (32bpp)", "(8bpp)", "(1bpp)", "(Vector)").
TLayerResult AddLayer(CMangaEngine& document, CMangaUndo& undo, uint8_t kind);
// A copy of the active layer under a new layer's name above it, made active
// ("Layer (Copy)").
TLayerResult CopyActiveLayer(CMangaEngine& document, CMangaUndo& undo);
// The active vector layer's objects drawn into a new 32-bit layer above it,
// made active ("Layer (Rasterize)"); the vector layer stays. Short of
// memory for any part of the drawing, no layer is added (kNoMemory).
TLayerResult RasterizeActiveLayer(CMangaEngine& document, CMangaUndo& undo);
// Deletes the active layer ("Layer (Delete)"); the layer above it becomes
// active, or the new top layer when the top one went. The last layer stays.
TLayerResult DeleteActiveLayer(CMangaEngine& document, CMangaUndo& undo);
// Draws the active layer into the one below, which becomes active
// ("Layer (Combine)"); only where the document allows it.
TLayerResult MergeActiveLayerDown(CMangaEngine& document, CMangaUndo& undo);
// The active raster layer converted to another depth ("Layer (to 1bpp)",
// "(to 8bpp)", "(to 32bpp)").
TLayerResult ConvertActiveLayer(CMangaEngine& document, CMangaUndo& undo, uint8_t toKind,
                                const TProgressProc& progress);
// The active 32-bit layer laid over white ("Layer (Opaque)"), or turned into
// line art in a colour, its darkness becoming alpha ("Layer (Line)").
TLayerResult MakeActiveLayerOpaque(CMangaEngine& document, CMangaUndo& undo, const TProgressProc& progress);
TLayerResult ActiveLayerToLine(CMangaEngine& document, CMangaUndo& undo, TBpp32 colour,
                               const TProgressProc& progress);

// The size the layer resize takes from the dialog's values: rounded half
// away from zero, then clamped into 1..32760.
int32_t LayerResizeSide(double value);
// Whether a layer resized to w x h covers more pixels than the canvas, which
// the user is asked about first.
bool LayerResizeEnlarges(const CMangaEngine& document, int32_t w, int32_t h);
// The active layer's picture stretched to w x h ("Layer (Resize)"); its
// image keeps at least the size it had, the picture at its top-left.
TLayerResult ResizeActiveLayer(CMangaEngine& document, CMangaUndo& undo, int32_t w, int32_t h,
                               const TProgressProc& progress);

}  // namespace vorn
