/*
 * Keeps the view's scroll and two scroll bars in step. A change of zoom, canvas or client size
 * goes through the ranges and on to the positions; a moved bar goes the other way, into the scroll
 * and then the viewport.
 */
#include "view/gui/manga_view_gui.h"

#include "document/manga_engine.h"
#include "platform/gui/range_controls.h"

namespace vorn {

void CMangaViewGui::UpdateScrollRanges()
{
    if (!scrollBarH || !scrollBarV || !engine) return;
    const int w = GetClientWidth(), h = GetClientHeight();
    auto setRange = [](TScrollBar& bar, double max, int page) {
        bar.Min = 0;
        bar.Max = static_cast<int>(max);
        bar.LargeChange = kLargeChange;
        bar.SmallChange = kSmallChange;
        bar.PageSize = page;
        bar.Visible = true;
        // The window makes its bars disabled until there is a range to
        // scroll over; the bars would otherwise never take a click.
        bar.Enabled = true;
    };
    // A canvas 1000 wide at zoom 0.5 in an 800 wide client gives a maximum of 2100. Less the page
    // of 800, the last position is 1300, which is scroll -500: the canvas's right edge at the
    // window's left.
    setRange(*scrollBarH, info.zoom * engine->width + 2.0 * w, w);
    setRange(*scrollBarV, info.zoom * engine->height + 2.0 * h, h);
    UpdateScrollPositions();
}

void CMangaViewGui::UpdateScrollPositions()
{
    if (!scrollBarH || !scrollBarV) return;
    // Positions are whole numbers, so a fractional scroll loses its fraction once it is read back
    // by ApplyScrollPositions.
    const int x = static_cast<int>(GetClientWidth() - info.scrollX);
    const int y = static_cast<int>(GetClientHeight() - info.scrollY);
    if (scrollBarH->Position != x) scrollBarH->Position = x;
    if (scrollBarV->Position != y) scrollBarV->Position = y;
}

void CMangaViewGui::ApplyScrollPositions()
{
    if (!scrollBarH || !scrollBarV) return;
    info.SetScroll(GetClientWidth() - scrollBarH->Position, GetClientHeight() - scrollBarV->Position);
    UpdateViewport(true, false, -1);
}

}  // namespace vorn
