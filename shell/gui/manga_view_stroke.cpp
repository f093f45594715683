/*
 * Paints stroke rows into an off-screen image and copies it to a window; Resize must run before
 * Draw, which returns early while the image has no pixels.
 */
#include "shell/gui/manga_view_stroke.h"

#include "platform/gui/range_controls.h"
#include "view/gui/scroll_bar_setup.h"
#include "shell/stroke_rows.h"

namespace vorn {

CMangaViewStroke::CMangaViewStroke(TScrollBar* scrollBar)
    : ScrollBar(scrollBar), Image(std::make_unique<CImageView>())
{
}

void CMangaViewStroke::Resize(const CStrokeAnalyzer* analyzer, int width, int height)
{
    // The result of Create is dropped here because Draw tests the pixels itself.
    static_cast<void>(Image->Create(width, height));
    const int32_t count = analyzer ? static_cast<int32_t>(analyzer->GetStrokeCount()) : 0;
    SetupScrollBar(ScrollBar, count, kStrokeRowHeight, height);
}

void CMangaViewStroke::Draw(CWindowSurface* window, const CStrokeAnalyzer* analyzer)
{
    if (!analyzer || !Image->pixels) return;
    DrawStrokeRows(*Image, *analyzer, ScrollBar->Position());
    Image->PaintToWindow(window, 0, 0);
}

}  // namespace vorn
