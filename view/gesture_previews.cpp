// Rubber-band outlines drawn straight onto the window over a repaint from
// the view's buffer, which wipes the previous outline.
#include "brush/manga_control.h"
#include "foundation/image_view.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

// The square and from-centre options of the current tool's category.
void BoxOptions(const TMangaToolState& t, const CMangaControl* c, bool& square, bool& centre)
{
    // Both flags are cleared first, so a null control or a category other than fill and select
    // gives the plain, corner-anchored box.
    square = centre = false;
    if (!c) return;
    if (t.category == kToolFill) {
        square = c->fillAspect != 0;
        centre = c->fillCenter != 0;
    } else if (t.category == kToolSelect) {
        square = c->selectAspect != 0;
        centre = c->selectCenter != 0;
    }
}

// The box of a drag from (ax, ay) to (bx, by) as the tool's options shape it:
// squared up, or grown about the press point; the corner moves with it.
void PreviewBox(const TMangaToolState& t, const CMangaControl* c, double& ax, double& ay, double bx, double by,
                double& w, double& h)
{
    // The size is signed: a drag to the left or upwards gives a negative w or h, which is handed
    // on as it is.
    w = bx - ax;
    h = by - ay;
    bool square, centre;
    BoxOptions(t, c, square, centre);
    // Squaring comes before the growth about the centre, so the doubled box stays square and the
    // press point stays its middle. Without squaring, a centred drag from (100, 100) to (130, 120)
    // has w = 30 and h = 20, and ends as corner (70, 80) with size 60 by 40.
    if (square) CMangaEvent::SquareUp(w, h);
    if (centre) {
        ax -= w;
        ay -= h;
        w *= 2;
        h *= 2;
    }
}

}  // namespace

void CMangaEvent::DrawLinePreview(CDeviceContext* window)
{
    if (!view) return;
    view->PaintBuffer(window);
    double x1, y1, x2, y2;
    // Both ends are kept in image coordinates and converted at each draw, so the line follows the
    // view's present zoom and scroll.
    ToScreen(stroke.lastStrokeX, stroke.lastStrokeY, x1, y1);
    ToScreen(pointerImageX, pointerImageY, x2, y2);
    // ToScreen's result is relative to the painted area; paintX and paintY move it into the
    // window. The fraction is dropped from the sum, not from each part.
    DrawRubberBandLine(window, static_cast<int32_t>(x1 + view->paintX), static_cast<int32_t>(y1 + view->paintY),
                       static_cast<int32_t>(x2 + view->paintX), static_cast<int32_t>(y2 + view->paintY));
}

void CMangaEvent::DrawDragLinePreview(CDeviceContext* window)
{
    if (!view) return;
    view->PaintBuffer(window);
    // From where the press lies in the view as it is now: the view may have
    // zoomed or turned since the press.
    double x1, y1;
    ToScreen(snapPressImageX, snapPressImageY, x1, y1);
    // The pointer end takes the paint offset alone, since snapPointerX and snapPointerY are view
    // coordinates already and must not go through ToScreen.
    DrawRubberBandLine(window, static_cast<int32_t>(x1 + view->paintX), static_cast<int32_t>(y1 + view->paintY),
                       static_cast<int32_t>(snapPointerX + view->paintX),
                       static_cast<int32_t>(snapPointerY + view->paintY));
}

void CMangaEvent::DrawBoxPreview(CDeviceContext* window)
{
    // PreviewBox takes the tool state by reference, so it has to be non-null here; control may be
    // null, which BoxOptions handles.
    if (!view || !toolState || !CanUseFillTool()) return;
    view->PaintBuffer(window);
    double ax, ay, bx, by;
    if (toolState->category == kToolObject) {
        ToScreen(pressImageX, pressImageY, ax, ay);
        ToScreen(pointerImageX, pointerImageY, bx, by);
    } else {
        // Outside the object category the corners are cut to whole image pixels before conversion,
        // so the outline moves in image-pixel steps when zoomed in: 12.9 is drawn from 12.
        ToScreen(static_cast<int32_t>(snapPressImageX), static_cast<int32_t>(snapPressImageY), ax, ay);
        ToScreen(static_cast<int32_t>(snapPointerImageX), static_cast<int32_t>(snapPointerImageY), bx, by);
    }
    // This test follows the repaint on purpose of order: the previous outline is still wiped, and
    // no new one is drawn during a selection drag.
    if (selectionDrag) return;
    double w, h;
    PreviewBox(*toolState, control, ax, ay, bx, by, w, h);
    // The rectangle call takes a corner and a size, while the ellipse call in DrawEllipsePreview
    // takes two corners.
    DrawRubberBandRect(window, static_cast<int32_t>(ax + view->paintX), static_cast<int32_t>(ay + view->paintY),
                       static_cast<int32_t>(w), static_cast<int32_t>(h));
}

void CMangaEvent::DrawEllipsePreview(CDeviceContext* window)
{
    if (!view || !toolState || !CanUseFillTool()) return;
    view->PaintBuffer(window);
    double ax, ay, bx, by;
    ToScreen(static_cast<int32_t>(snapPressImageX), static_cast<int32_t>(snapPressImageY), ax, ay);
    ToScreen(static_cast<int32_t>(snapPointerImageX), static_cast<int32_t>(snapPointerImageY), bx, by);
    if (selectionDrag) return;
    double w, h;
    PreviewBox(*toolState, control, ax, ay, bx, by, w, h);
    // Right and bottom are built from the already truncated corner plus the truncated size, which
    // keeps the extent equal to that of the box preview. A left of 10.7 and a width of 20.6 give
    // 10 and 30; truncating their sum would give 31.
    const int32_t left = static_cast<int32_t>(ax + view->paintX), top = static_cast<int32_t>(ay + view->paintY);
    DrawRubberBandEllipse(window, left, top, left + static_cast<int32_t>(w), top + static_cast<int32_t>(h));
}

void CMangaEvent::DrawPolygonPreview(CDeviceContext* window)
{
    if (!view) return;
    view->PaintBuffer(window);
    // Past this point there is at least one clicked point, so px and py hold a real position when
    // the last segment is drawn.
    if (selectionDrag || clickPoints.empty()) return;
    double px = 0, py = 0;
    for (size_t i = 0; i < clickPoints.size(); ++i) {
        double x, y;
        ToScreen(clickPoints[i].x, clickPoints[i].y, x, y);
        // The first point has no predecessor and just seeds px and py. Three clicks give two
        // segments here and a third to the pointer below; the outline is left open.
        if (i > 0)
            DrawRubberBandLine(window, static_cast<int32_t>(px + view->paintX), static_cast<int32_t>(py + view->paintY),
                               static_cast<int32_t>(x + view->paintX), static_cast<int32_t>(y + view->paintY));
        px = x;
        py = y;
    }
    DrawRubberBandLine(window, static_cast<int32_t>(px + view->paintX), static_cast<int32_t>(py + view->paintY),
                       static_cast<int32_t>(snapPointerX + view->paintX),
                       static_cast<int32_t>(snapPointerY + view->paintY));
}

}  // namespace vorn
