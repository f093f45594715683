/*
 * Passes centring, zoom steps and the end of a scroll on to the view, and does nothing without
 * one.
 */
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

void CMangaEvent::NaviCenterOn(CDeviceContext* window, int x, int y, bool full)
{
    if (view) view->ZoomAt(window, x, y, full);
}

void CMangaEvent::NaviZoomBy(CDeviceContext* window, int x, int y, int n)
{
    if (!view) return;
    // Each unit of n takes one percent off the current zoom: n = 10 turns 2.0 into 1.8, and a
    // negative n enlarges.
    view->info.SetZoom(view->info.zoom * (1.0 - 0.01 * n));
    view->ZoomAt(window, x, y, true);
}

void CMangaEvent::NaviScrollDone(CDeviceContext* window)
{
    if (!view) return;
    view->info.RoundScroll();
    view->UpdateViewport(true, false, -1);
    view->Render(window, true, false, false);
    // The next scroll-buffer render starts from nothing.
    view->lastScrollX = CMangaView::kNoScroll;
    view->lastScrollY = CMangaView::kNoScroll;
}

}  // namespace vorn
