#pragma once
#include "foundation/rect.h"

namespace vorn {

// What a document tells the windows that show it. A view registers itself
// with its document (CMangaCore::AddClient) and hears every change; the
// document never calls a window itself.
class CDocumentClient {
public:
    virtual ~CDocumentClient() = default;
    // Pixels of layer `layer` changed within `rect`, in canvas pixels.
    virtual void LayerRectChanged(int layer, const NRECT& rect) = 0;
    // The pictures of vector layers must be rendered again: of layer
    // `layer`, or of every vector layer for -1.
    virtual void VectorLayersNeedRender(int layer) = 0;
    // Everything shown must be drawn again.
    virtual void ViewNeedsRedraw() = 0;
    // The canvas changed its size.
    virtual void CanvasResized() = 0;
};

}  // namespace vorn
