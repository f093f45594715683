#pragma once
#include <memory>

#include "brush/stroke_analyzer.h"
#include "foundation/image_view.h"

namespace vorn {

class CWindowSurface;
class TScrollBar;

// The picture of the stroke analysis window: the strokes of one analyser
// as rows, scrolled by the window's scroll bar.
class CMangaViewStroke {
public:
    explicit CMangaViewStroke(TScrollBar* scrollBar);

    TScrollBar* ScrollBar;
    std::unique_ptr<CImageView> Image;  // the drawing surface, sized by Resize

    // Sizes the picture and sets the scroll bar for the analyser's strokes
    // (none without one) in `height` pixels.
    void Resize(const CStrokeAnalyzer* analyzer, int width, int height);
    // Draws the rows at the scroll bar's position and copies them to the
    // window; without an analyser the window keeps what it shows.
    void Draw(CWindowSurface* window, const CStrokeAnalyzer* analyzer);
};

}  // namespace vorn
