#pragma once

#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// Records a copy of the active layer as "Layer (Rotate)" and redraws it
// turned by the angle; the pre-edit copy follows the new pixels and the
// document is marked modified. False, with nothing recorded and the layer
// as it was, for angle 0, without an active raster layer, on a locked
// layer, or when memory runs out.
bool RotateActiveLayer(CMangaEngine& document, CMangaUndo& undo, double angle, bool highQuality,
                       const TProgressProc& progress);

}  // namespace vorn
