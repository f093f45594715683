#pragma once
#include <cstdint>
#include <string>

#include "brush/manga_brush.h"
#include "foundation/rect.h"

namespace vorn {

class CMangaControl;
class CMangaEngine;
class CMangaLayer;
class CMangaUndo;

// A brush stroke on a raster layer, from binding to its undo step. The
// renderer paints into the layer while the document's pre-edit copy keeps
// the layer as it was; the commit records the copy under what was painted
// as one undo step and brings the copy up to date. Straight lines and the
// strokes the input controller captures both go this way.

// Binds the renderer to the layer at its depth, the document's pre-edit
// copy, coverage masks and colour work image and the active selection, with
// the layer's offset and alpha protection. Nothing for a vector layer.
void BindStrokeTarget(CMangaBrush& renderer, CMangaEngine& document, CMangaLayer& layer);

// The draw options of a segment by a tool of the brush family: the brush's
// width at full pressure, the foreground and background colours, the
// antialias option and the tool's own dither option; `widenOnRestart` when
// the brush outline is shown.
TBrushDrawParam StrokeDrawParam(const CMangaControl& control, uint8_t tool, bool widenOnRestart);

// Copies the pre-edit copy back into the layer under `rect` (layer pixels),
// taking away what the stroke painted there so far.
void RestoreFromPreEdit(CMangaEngine& document, CMangaLayer& layer, const NRECT& rect);

// Takes back whole a stroke that found no memory for some of its tiles:
// the pre-edit copy goes back under `rect` (layer pixels), the tiles left
// empty there are freed, and the work images are emptied.
void TakeBackStroke(CMangaEngine& document, CMangaLayer& layer, const NRECT& rect);

// Records the pre-edit pixels under the layer's part of `painted` (layer
// pixels) as the undo step `label`, copies the painted pixels into the
// pre-edit copy and frees the tiles left empty in both. Without an undo
// history only the copy follows.
void CommitStrokeRect(CMangaUndo* undo, CMangaEngine& document, CMangaLayer& layer, int layerIndex,
                      const NRECT& painted, const std::string& label);

// The end of a committed stroke: the layer's caches, the document's dirty
// rectangle, modified flag and the layer's change mark follow `changed`
// (layer pixels), the work images are emptied, and the shared noise image
// is refilled after a dithered stroke (`dithered`).
void FinishRasterStroke(CMangaEngine& document, CMangaLayer& layer, const NRECT& changed, bool dithered);

// Empties the coverage masks and the colour work image between strokes.
void ClearStrokeWorkImages(CMangaEngine& document);

// True when a stroke of the tool with the brush record leaves the shared
// noise image used: the dithered brush, an airbrush or watercolour brush on
// a 1-bit layer, the dithered stamp and the dithered eraser.
bool IsDitheredStroke(const CMangaControl& control, uint8_t tool, const CMangaLayer& layer, const CBrushInfo* info);

}  // namespace vorn
