#pragma once
#include <cstdint>

#include "document/manga_layer.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The end of an edit of one layer's properties (the property and halftone
// dialogs, the opacity slider, the mode box): the layer's properties when
// the edit began, `before`, are recorded as the undo step `label` when there
// is a history, the layer takes `after` whole and the document is marked
// modified. A dialog's live preview may have changed the layer since
// `before`: the layer's halftone screen is rebuilt from `after` whenever it
// differs from `before`'s or from the one shown now (8-bit layers only; the
// screen keeps its least lines). Returns kChangeLayerProps, or kChangeNone
// with nothing recorded when `index` names no layer.
uint32_t CommitLayerProperties(CMangaEngine& document, CMangaUndo* undo, int index, const TMangaLayerProp& before,
                               TMangaLayerProp after, const char* label);

}  // namespace vorn
