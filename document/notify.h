#pragma once

namespace vorn {

class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaVector;

// Change notifications, called right after a layer or a selection of a
// document changed. They refresh what derives from the changed pixels, the
// pre-edit copy of the active layer and the dirty rectangle (layers only),
// mark the document modified and give the layer or selection its changed
// mark. Rectangles are in the layer's or mask's own pixels.
void NotifyLayerRectChanged(CMangaEngine* document, CMangaLayer* layer, int x, int y, int w, int h);
void NotifyLayerChanged(CMangaEngine* document, CMangaLayer* layer);
void NotifyLayerCleared(CMangaEngine* document, CMangaLayer* layer);
void NotifySelectionRectChanged(CMangaEngine* document, CMangaSelect* selection, int x, int y, int w, int h);
void NotifySelectionCleared(CMangaEngine* document, CMangaSelect* selection);
void NotifySelectionFilled(CMangaEngine* document, CMangaSelect* selection);
// Vector layers: the document's views re-render the active layer; an object
// given gets its thumbnails redrawn.
void NotifyVectorLayerChanged(CMangaEngine* document, CMangaLayer* layer, CMangaVector* object);
// As NotifyVectorLayerChanged, without re-rendering the layer's preview image.
void NotifyVectorObjectAdded(CMangaEngine* document, CMangaLayer* layer, CMangaVector* object);

}  // namespace vorn
