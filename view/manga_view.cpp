#include "view/manga_view.h"

namespace vorn {

void CMangaView::UpdateViewport(bool rerender, bool /*margin*/, int layer)
{
    viewportValid = true;
    if (!rerender) return;
    ++rerenderCount;
    lastRerenderLayer = layer;
}

void CMangaView::Render() { ++renderCount; }

void CMangaView::RenderRect(int x, int y, int w, int h) { lastRenderRect.Set(x, y, w, h); }

void CMangaView::CenterCanvas() { ++centreCount; }

}  // namespace vorn
