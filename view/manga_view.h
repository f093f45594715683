#pragma once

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

    // Recomputes the visible part of the canvas; with the re-render flag the
    // view's image of the given layer (-1: every vector layer) is redrawn.
    void UpdateViewport(bool rerender, bool margin, int layer);
};

}  // namespace vorn
