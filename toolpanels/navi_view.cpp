/*
 * Shows a document's thumbnail with a frame around the part in view, and turns drags on it into
 * pans and zooms of that view. Resize creates the picture buffer and renders the thumbnail; Draw
 * puts the picture together from it and copies it to the window. The frame and the pointer use the
 * same thumbnail origin and scale, so a pressed point and the frame match. MouseDown sets the drag
 * flag and zoom anchor that MouseMove relies on, and MouseUp ends the drag.
 */
#include "toolpanels/navi_view.h"

#include <cmath>
#include <cstdlib>

#include "document/manga_engine.h"
#include "foundation/rect.h"
#include "platform/key_state.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

const CMangaEngine* DocumentOf(const CMangaView* view) { return view ? view->engine : nullptr; }

}  // namespace

CMangaNaviView::CMangaNaviView() = default;

void CMangaNaviView::Resize(CMangaView* view, int width, int height)
{
    // The full size is kept before the top offset comes off, so that ResizeWhatMemoryLacked can
    // pass it in again without taking the offset off twice.
    width_ = width;
    height_ = height;
    CMangaEngine* document = view ? view->engine : nullptr;
    if (document) height -= topOffset_;
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(work_.Create(width, height));
    if (!document) return;
    NRECT fit;
    // Fits to the buffer that was really created, which may be smaller than the size asked for.
    FitAspect(work_.width, work_.height, document->width, document->height, fit);
    document->SetThumbnailSize(fit.width, fit.height);
    // The thumbnail is stretched from this reduced render, so the render has to come first. Both
    // then cover the whole document, and the dirty area can be cleared.
    view->RenderDocumentAtZoom(*document->scaledRender, document->renderScale);
    document->thumbnail->StretchFrom(*document->scaledRender);
    document->dirty.Clear();
}

bool CMangaNaviView::ResizeWhatMemoryLacked(CMangaView* view)
{
    const CMangaEngine* document = view ? view->engine : nullptr;
    // A width below 1 means there is no usable size to repeat. Otherwise one shortage is enough:
    // no pixels in the picture, or a document without its reduced images.
    if (width_ < 1 || (work_.pixels && (!document || !document->LacksRenderImages()))) return false;
    Resize(view, width_, height_);
    return true;
}

void CMangaNaviView::ThumbnailOrigin(const CMangaView* view, int& x0, int& y0) const
{
    const CMangaEngine* document = DocumentOf(view);
    const int w = document ? document->thumbnail->width : 0, h = document ? document->thumbnail->height : 0;
    // A buffer 200 wide with a thumbnail 120 wide gives 100 - 60 = 40. Without a document the
    // origin is the buffer's middle.
    x0 = work_.width / 2 - w / 2;
    y0 = work_.height / 2 - h / 2;
}

void CMangaNaviView::ThumbnailScale(const CMangaView* view, double& sx, double& sy) const
{
    sx = sy = 1.0;
    const CMangaEngine* document = DocumentOf(view);
    if (!document || document->width <= 0 || document->height <= 0) return;
    // Each axis has its own scale, because the thumbnail's sides are whole pixels and the two
    // ratios can differ slightly.
    sx = static_cast<double>(document->thumbnail->width) / document->width;
    sy = static_cast<double>(document->thumbnail->height) / document->height;
}

void CMangaNaviView::NaviToImage(const CMangaView* view, int x, int y, double& ix, double& iy) const
{
    ix = iy = 0;
    if (!DocumentOf(view)) return;
    int x0 = 0, y0 = 0;
    double sx = 1, sy = 1;
    ThumbnailOrigin(view, x0, y0);
    ThumbnailScale(view, sx, sy);
    // With an origin of 40 and a scale of 0.05, picture x 90 becomes image x 1000. Nothing is
    // clamped, so a point beside the thumbnail gives a point outside the image.
    ix = (x - x0) / sx;
    iy = (y - y0) / sy;
}

void CMangaNaviView::Draw(CDeviceContext* window, CMangaView* view)
{
    work_.Fill(kGround);
    const CMangaEngine* document = DocumentOf(view);
    if (document) {
        if (IsEngineBusy()) return;
        int x0 = 0, y0 = 0;
        ThumbnailOrigin(view, x0, y0);
        CopyImage32At(work_, x0, y0, *document->thumbnail);
        DrawFrame(*view);
    }
    // Without a window the picture is still put together and can be read through Picture().
    if (window) work_.PaintToDC(window, 0, document ? topOffset_ : 0);
}

void CMangaNaviView::DrawFrame(const CMangaView& view)
{
    int x0 = 0, y0 = 0;
    double sx = 1, sy = 1;
    ThumbnailOrigin(&view, x0, y0);
    ThumbnailScale(&view, sx, sy);
    const double z = view.info.zoom;
    const int wv = view.GetClientWidth(), hv = view.GetClientHeight();
    const double a = view.info.angle;
    double cx = 0, cy = 0;
    view.ScreenToImage(wv * 0.5, hv * 0.5, cx, cy);
    if (a == 0) {
        // Half the client size over the zoom is the distance from centre to edge in image pixels:
        // 800 wide at zoom 2 shows 400 of them, so the left edge is cx - 200.
        const int left = static_cast<int>((cx - wv * 0.5 / z) * sx);
        const int top = static_cast<int>((cy - hv * 0.5 / z) * sy);
        const int width = static_cast<int>(wv / z * sx), height = static_cast<int>(hv / z * sy);
        // Two outlines, one inside the other, make a frame two pixels thick; the third adds a
        // faint inner edge.
        DrawRectOutline32(work_, x0 + left, y0 + top, width, height, kFrame, 255);
        DrawRectOutline32(work_, x0 + left + 1, y0 + top + 1, width - 2, height - 2, kFrame, 255);
        DrawRectOutline32(work_, x0 + left + 2, y0 + top + 2, width - 4, height - 4, kFrameInner,
                          kFrameInnerOpacity);
        return;
    }
    // A turned view shows a turned rectangle of the image: its corners about
    // the centre point, turned by the view's angle, then scaled down.
    const int w = static_cast<int>(wv / z), h = static_cast<int>(hv / z);
    // Listed in order around the rectangle, so that joining each corner to the next, and the last
    // to the first, draws its four sides.
    const int corners[4][2] = {{-(w / 2), -(h / 2)}, {w / 2, -(h / 2)}, {w / 2, h / 2}, {-(w / 2), h / 2}};
    const double c = std::cos(a), s = std::sin(a);
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0], y = corners[i][1];
        // Turned in image space and scaled afterwards, since the two scales may differ. At a
        // quarter turn the corner (100, -50) becomes (50, 100) from the centre.
        px[i] = (cx + x * c - y * s) * sx + x0;
        py[i] = (cy + x * s + y * c) * sy + y0;
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawThickLine32(work_, px[i], py[i], px[j], py[j], kFrame, 255);
    }
}

void CMangaNaviView::MouseDown(CDeviceContext* window, CDeviceContext* documentWindow, CMangaEvent* controller,
                               int x, int y, int mode)
{
    // Has to be set before the MouseMove call below, which ignores moves outside a drag.
    dragging_ = true;
    if (!controller || !controller->view) return;
    // The point the window shows at its centre: a turned or mirrored view
    // draws the centre of its larger unturned buffer there, not the point at
    // its window size's half.
    double ix = 0, iy = 0;
    controller->view->GetCenterImagePoint(ix, iy);
    anchorX_ = static_cast<int>(ix);
    anchorY_ = static_cast<int>(iy);
    anchorPointerY_ = y;
    MouseMove(window, documentWindow, controller, x, y, mode);
}

void CMangaNaviView::MouseMove(CDeviceContext* window, CDeviceContext* documentWindow, CMangaEvent* controller,
                               int x, int y, int mode)
{
    lastX_ = x;
    lastY_ = y;
    if (!controller || !controller->view || !dragging_) return;
    CMangaView* view = controller->view;
    if (mode == kModePan) {
        double ix = 0, iy = 0;
        // The pointer comes in window coordinates, while NaviToImage counts y from the picture's
        // top below the tool bar.
        NaviToImage(view, x, y - topOffset_, ix, iy);
        controller->NaviCenterOn(documentWindow, static_cast<int>(ix), static_cast<int>(iy), !IsKeyDown(kVkSpace));
    } else if (mode == kModeZoom) {
        // Moving up gives a positive step. The pointer anchor follows each move, so y going from
        // 100 to 90 to 85 sends 10 and then 5, while the image anchor stays fixed for the whole
        // drag.
        controller->NaviZoomBy(documentWindow, anchorX_, anchorY_, anchorPointerY_ - y);
        anchorPointerY_ = y;
        view->UpdateScrollRanges();  // the range follows the zoom; the positions come with it
    } else {
        // Other modes, such as kModeMiddle, change neither the view nor the picture.
        return;
    }
    view->UpdateScrollPositions();
    Draw(window, view);
}

void CMangaNaviView::MouseUp(CDeviceContext*, CDeviceContext* documentWindow, CMangaEvent* controller)
{
    dragging_ = false;
    // Called on each release that has a controller, whether or not a drag was on.
    if (controller) controller->NaviScrollDone(documentWindow);
}

void DrawThickLine32(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 colour, int opacity)
{
    DrawLine32(image, x1, y1, x2, y2, colour, opacity);
    // The copy is shifted across the line's main direction; shifted along it, the copy would
    // mostly cover the line itself. An exact diagonal takes the shift to the right.
    if (std::fabs(x2 - x1) > std::fabs(y2 - y1))
        DrawLine32(image, x1, y1 + 1, x2, y2 + 1, colour, opacity);
    else
        DrawLine32(image, x1 + 1, y1, x2 + 1, y2, colour, opacity);
}

}  // namespace vorn
