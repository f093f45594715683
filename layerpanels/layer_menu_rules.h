#pragma once
#include <cstdint>

namespace vorn {

class CMangaEngine;

// What the layer window's three menus enable, worked out from the active
// document as each menu opens; the menu handlers only copy these into the
// items. Nothing is enabled without a document or while the edits wait (a
// selection transform pending, a gesture awaiting its release).

struct TLayerMenuState {
    bool add = false;  // the four add items
    bool copy = false, rasterize = false, property = false, remove = false;
};

struct TLayerEditMenuState {
    bool combine = false, resize = false, rotate = false, extend = false, shrink = false;
};

struct TLayerConvertMenuState {
    bool to1 = false, to8 = false, to32 = false, opaque = false, line = false;
};

// Add and copy always; delete with two layers or more on an unlocked layer;
// properties on an unlocked layer; rasterize on a vector layer.
TLayerMenuState LayerMenuState(const CMangaEngine* document, bool editsWait);
// Nothing on a locked layer. Merge down by the document's rule; resize
// without a selection; mirror and flip on a raster layer unless a free-form
// selection exists; extend and shrink on a 1-bit or 8-bit layer without a
// selection.
TLayerEditMenuState LayerEditMenuState(const CMangaEngine* document, bool editsWait);
// Nothing on a locked or vector layer; otherwise the two other depths, and
// on a 32-bit layer also opaque and line art.
TLayerConvertMenuState LayerConvertMenuState(const CMangaEngine* document, bool editsWait);

}  // namespace vorn
