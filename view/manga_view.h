#pragma once

#include "foundation/rect.h"

namespace vorn {

class CMangaEngine;

// The view of one document, as far as the document model calls it. This
// form keeps no images: it marks its viewport valid and counts the
// re-renders that were asked of it.
class CMangaView {
public:
    CMangaEngine* engine = nullptr;  // the document shown
    bool viewportValid = false;
    int rerenderCount = 0;           // re-renders asked of the view so far
    int lastRerenderLayer = -1;      // layer index of the last one, -1 for all
    int renderCount = 0;             // full repaints asked so far
    NRECT lastRenderRect;            // canvas rectangle of the last partial redraw
    int centreCount = 0;             // times the canvas was centred

    // Recomputes the visible part of the canvas; with the re-render flag the
    // view's image of the given layer (-1: every vector layer) is redrawn.
    void UpdateViewport(bool rerender, bool margin, int layer);
    // The full repaint of the document window.
    void Render();
    // Redraws one rectangle of the canvas, in canvas pixels.
    void RenderRect(int x, int y, int w, int h);
    // Scrolls so that the canvas centre lies at the window centre.
    void CenterCanvas();
};

}  // namespace vorn
