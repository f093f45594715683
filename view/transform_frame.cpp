// The frame of lifted pixels waiting for their transform: its handles are
// hit in window pixels, so that the pick radius is the same at every zoom,
// and its drags change the view's pending scale, offset and turn.
#include <cmath>

#include "foundation/numeric.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/object_gesture.h"

namespace vorn {

namespace {

// The eight handles: corners and edge midpoints of the turned, scaled frame,
// clockwise from the top-left, in image pixels.
void FrameHandles(const CMangaView& v, CVector2<double> (&h)[8], double& cx, double& cy)
{
    const NRECT& f = v.floatRect;
    v.GetTransformCentre(cx, cy);
    const double hw = f.width * 0.5 * v.transformScaleX, hh = f.height * 0.5 * v.transformScaleY;
    const double local[8][2] = {{-hw, -hh}, {0, -hh}, {hw, -hh}, {hw, 0}, {hw, hh}, {0, hh}, {-hw, hh}, {-hw, 0}};
    const double a = v.GetTransformAngle(), c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 8; ++i) {
        const double x = local[i][0], y = local[i][1];
        h[i] = CVector2<double>(cx + x * c - y * s, cy + y * c + x * s);
    }
}

}  // namespace

void TTransformHit::Reset()
{
    handle = -1;
    dragScale = dragMove = dragRotate = false;
}

int CObjectGesture::HitTestFrame(double x, double y, TTransformHit& hit) const
{
    hit.handle = -1;
    const CMangaView* view = c_.view;
    if (!view) return hit.area = kFrameOutside;
    CVector2<double> handles[8];
    double cx, cy;
    FrameHandles(*view, handles, cx, cy);
    double best = CMangaEvent::kPickRadius;
    for (int i = 0; i < 8; ++i) {
        double d;
        if (c_.IsNearScreenPoint(x, y, handles[i], d) && d < best) {
            best = d;
            hit.handle = i;
            hit.x = static_cast<int32_t>(x);
            hit.y = static_cast<int32_t>(y);
        }
    }
    if (hit.handle >= 0) return hit.area = kFrameHandle;
    double vx, vy;
    c_.ToImage(x, y, vx, vy);
    vx -= cx;
    vy -= cy;
    TurnVector(vx, vy, -view->GetTransformAngle());
    const NRECT& f = view->floatRect;
    const double u = vx / (f.width * 0.5 * view->transformScaleX);
    const double w = vy / (f.height * 0.5 * view->transformScaleY);
    hit.area = std::fabs(u) > 1 || std::fabs(w) > 1 ? kFrameOutside : kFrameInside;
    return hit.area;
}

void CObjectGesture::PressFrame(double x, double y)
{
    const int area = HitTestFrame(x, y, transformHit);
    if (transformHit.handle >= 0 && area == kFrameHandle)
        transformHit.dragScale = true;
    else if (area == kFrameInside)
        transformHit.dragMove = true;
    else if (area == kFrameOutside)
        transformHit.dragRotate = true;
}

void CObjectGesture::MoveFrame(CDeviceContext* window, double x, double y, int prevX, int prevY)
{
    if (c_.NoKeyHeld() && !transformHit.IsDragging()) HitTestFrame(x, y, transformHit);
    CMangaView* view = c_.view;
    if (c_.buttonDown && c_.NoKeyHeld()) {
        // The pointer in image pixels: the view's zoom, turn and mirror all
        // lie in the window-to-image mapping, so the frame follows the
        // pointer in a mirrored view too.
        const NRECT& f = view->floatRect;
        double cx, cy;
        view->GetTransformCentre(cx, cy);
        const double tAngle = view->GetTransformAngle();
        double ix, iy, px, py;
        c_.ToImage(x, y, ix, iy);
        c_.ToImage(prevX, prevY, px, py);
        if (transformHit.dragMove) {
            view->transformX += ix - px;
            view->transformY += iy - py;
            view->Render(window, true, false, false);
        }
        if (transformHit.dragRotate) {
            const double delta = SafeAtan2(iy - cy, ix - cx) - SafeAtan2(py - cy, px - cx);
            if (delta != 0) {
                view->SetTransformAngle(tAngle + delta);
                view->Render(window, true, false, false);
            }
        }
        // A frame of no size (a lift of a layer with nothing left on it)
        // has no scale to take from the pointer.
        if (transformHit.dragScale && transformHit.handle >= 0 && f.width > 0 && f.height > 0) {
            double vx = ix - cx, vy = iy - cy;
            TurnVector(vx, vy, -tAngle);
            const double sx = std::fabs(vx / (f.width * 0.5)), sy = std::fabs(vy / (f.height * 0.5));
            const int h = transformHit.handle;
            if (h % 2 == 0)
                view->transformScaleX = view->transformScaleY = (sx + sy) * 0.5;
            else if (h == 3 || h == 7)
                view->transformScaleX = sx;
            else
                view->transformScaleY = sy;
            view->Render(window, true, false, false);
        }
    }
    c_.ShowMoveStatus();
}

}  // namespace vorn
