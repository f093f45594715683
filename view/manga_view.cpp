/*
 * Keeps a view's geometry in step with its client size, zoom, turn and scroll, and maps points
 * between window and image. A change takes the steps it needs in a fixed order: size the buffers,
 * set the scroll from their centres, let UpdateViewport derive the visible canvas part from that
 * scroll, then draw. The scroll is where image point (0, 0) lies in the unrotated back buffer, so
 * a position there is zoom × point + scroll. A turned or mirrored view adds a second map about the
 * centres of backBuffer and rotatedBuffer.
 */
#include "view/manga_view.h"

#include <algorithm>
#include <cmath>

#include "document/manga_engine.h"
#include "foundation/clip.h"

namespace vorn {

namespace {

// Side of the square back buffer of a turned view: the client diagonal and
// a little more, so that every window pixel has a source at any angle.
constexpr int kDiagonalSlack = 8;

}  // namespace

CMangaView::CMangaView()
{
    // The mipmaps point into this object's own tile members, so a memberwise copy would refer to
    // the tiles of the source view; copying is deleted for the class.
    floatMip32.levels[0] = &float32;
    floatMip8.levels[0] = &float8;
    floatMip1.source = &float1;
}

CMangaView::~CMangaView()
{
    if (engine) engine->RemoveClient(this);
}

void CMangaView::LayerRectChanged(int layer, const NRECT& rect)
{
    // Changes inside the current layer keep the stroke base; a change in another layer drops it
    // before the repaint.
    if (engine && layer != engine->layers.GetCurrentIndex()) compositor.ForgetStrokeBase();
    RenderRect(window, rect.x, rect.y, rect.width, rect.height);
}

void CMangaView::VectorLayersNeedRender(int layer)
{
    compositor.ForgetStrokeBase();
    UpdateViewport(true, false, layer);
}

void CMangaView::ViewNeedsRedraw() { Render(window, true, false, false); }

void CMangaView::CanvasResized()
{
    compositor.ForgetStrokeBase();
    // Centring sets the scroll that UpdateViewport reads, so it has to come first.
    CenterCanvas();
    UpdateViewport(true, false, -1);
    UpdateScrollRanges();
}

void CMangaView::Attach(CMangaEngine* document, TSnapSettings* snapSettings, CMangaSystem* systemSettings)
{
    // Attaching the same document again replaces only the settings: the view stays registered once
    // and the compositor keeps its caches.
    if (engine == document) {
        snap = snapSettings;
        system = systemSettings;
        return;
    }
    // Unregisters from the old document while the pointer still names it. A null document detaches
    // the view.
    if (engine) engine->RemoveClient(this);
    compositor.ForgetStrokeBase();
    compositor.ForgetVectorCells();
    engine = document;
    if (engine) engine->AddClient(this);
    snap = snapSettings;
    system = systemSettings;
}

void CMangaView::ResizeBuffers(int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    scrollPresented = false;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(rulerH.Create(w, kRulerSize));
    static_cast<void>(rulerV.Create(kRulerSize, h));
    static_cast<void>(overlayBuffer.Create(w, h));
    if (info.IsTransformed()) {
        // A client of 800 x 600 has the diagonal 1000, so the back buffer becomes 1008 x 1008 and
        // the scroll buffer 1520 x 1520.
        const int d = static_cast<int>(std::hypot(w, h) + kDiagonalSlack);
        // Compares with the old size, so it must run before Create. A resized buffer no longer
        // holds a picture that could be turned again.
        if (backBuffer.width != d || backBuffer.height != d) composedForAnyTurn = false;
        static_cast<void>(backBuffer.Create(d, d));
        static_cast<void>(scrollBuffer.Create(d + 2 * kScrollMargin, d + 2 * kScrollMargin));
        static_cast<void>(rotatedBuffer.Create(w, h));
    } else {
        static_cast<void>(backBuffer.Create(w, h));
        static_cast<void>(scrollBuffer.Create(w + 2 * kScrollMargin, h + 2 * kScrollMargin));
        static_cast<void>(rotatedBuffer.Create(1, 1));
    }
}

void CMangaView::ResizeViewport(int w, int h)
{
    // The old sizes, and the client size in the test below, come from the buffers themselves and
    // are gone after ResizeBuffers.
    const int backW = backBuffer.width, backH = backBuffer.height;
    const int shownW = rotatedBuffer.width, shownH = rotatedBuffer.height;
    // Buffers already shaped for a turn (not those of a turn just begun).
    const bool wasTurned = backW > 0 && shownW == GetClientWidth() && shownH == GetClientHeight();
    ResizeBuffers(w, h);
    if (info.IsTransformed() && wasTurned) KeepTurnedPicture(backW, backH, shownW, shownH);
    UpdateViewport(true, false, -1);
    UpdateScrollRanges();
}

// Going from 800 x 600 to 1000 x 600, the back buffer side grows from 1008 to 1174, so the scroll
// moves by 587 - 504 = 83 both ways; the window centre moves from 400 to 500, which gives -100 in
// turned coordinates. Each size is halved before subtracting because the coordinate maps use the
// same whole-number halves.
void CMangaView::KeepTurnedPicture(int backW, int backH, int shownW, int shownH)
{
    // A turned or mirrored view maps through the centres of its back buffer
    // and of the window: when those move, the scroll moves with them so that
    // the picture stays where it was on screen, as in a plain view.
    info.ScrollBy(backBuffer.width / 2 - backW / 2, backBuffer.height / 2 - backH / 2);
    info.ScrollByRotated(shownW / 2 - rotatedBuffer.width / 2, shownH / 2 - rotatedBuffer.height / 2);
}

// Drops the fraction of the scroll towards zero, so the canvas starts on a whole buffer pixel; the
// scroll buffer's own origin lies one margin further out.
int CMangaView::OriginX(bool margin) const
{
    return static_cast<int>(info.scrollX) + (margin ? kScrollMargin : 0);
}

int CMangaView::OriginY(bool margin) const
{
    return static_cast<int>(info.scrollY) + (margin ? kScrollMargin : 0);
}

void CMangaView::UpdateViewport(bool rerender, bool margin, int layer)
{
    if (!engine) return;
    const double z = info.zoom;
    // The zoomed size is held in 64 bits and cut to the 32-bit range only when the rectangle is
    // built.
    int64_t w = static_cast<int64_t>(engine->width * z), h = static_cast<int64_t>(engine->height * z);
    if (z < 1) {
        // Below full size the extent is made even: 1003 pixels at zoom 0.5 give 501, then 500.
        w -= w & 1;
        h -= h & 1;
    }
    const int ox = OriginX(margin), oy = OriginY(margin);
    const NRECT region = ShownRegion(margin);
    // With the region at 0 and the origin at -300, the visible part starts at 0 and the shift is
    // -300, so canvasImage begins 300 zoomed pixels into the canvas. With the origin at 50 it
    // starts at 50 and the shift is 0.
    visibleX = std::max(region.x, ox);
    visibleY = std::max(region.y, oy);
    canvasShiftX = ox - visibleX;
    canvasShiftY = oy - visibleY;
    viewportValid = true;
    canvasShown = false;
    NRECT r(ox - region.x, oy - region.y, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)),
            static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
    // When no canvas lies in the region, canvasShown stays false and canvasImage keeps its old
    // size, though the viewport counts as valid.
    if (!ClipRectToSize(TClipSize{region.width, region.height}, r)) return;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(canvasImage.Create(r.width, r.height));
    canvasShown = true;
    if (rerender) RenderVectorLayers(margin, layer);
}

NRECT CMangaView::ShownRegion(bool margin) const
{
    const CImage32& target = margin ? scrollBuffer : backBuffer;
    // A turned back buffer is composed band by band where a turn reads it.
    if (!info.IsTransformed() || (!margin && info.angle != 0)) return NRECT(0, 0, target.width, target.height);
    // Half extents of the turned client rectangle, with room for a bilinear
    // neighbour and rounding.
    constexpr int kSlack = 2;
    const double c = std::fabs(std::cos(info.angle)), s = std::fabs(std::sin(info.angle));
    const int w = GetClientWidth(), h = GetClientHeight();
    const int ex = static_cast<int>(std::ceil((w * c + h * s) / 2)) + kSlack;
    const int ey = static_cast<int>(std::ceil((w * s + h * c) / 2)) + kSlack;
    // A mirrored, unturned 800 x 600 view has half extents 402 and 302, so in a 1008-pixel buffer
    // the region is 804 x 604 at (102, 202).
    NRECT r(backBuffer.width / 2 - ex, backBuffer.height / 2 - ey, 2 * ex, 2 * ey);
    // Only the size grows: the scroll buffer's centre lies one margin further in, and extending
    // the region by a margin on the near side cancels that.
    if (margin) r = NRECT(r.x, r.y, r.width + 2 * kScrollMargin, r.height + 2 * kScrollMargin);
    ClipRectToSize(target.Size(), r);
    return r;
}

void CMangaView::GetCenterImagePoint(double& x, double& y) const
{
    // The back buffer centre lands on the window centre at any turn or mirroring, so the plain map
    // is enough here.
    info.ViewToImage(backBuffer.width / 2, backBuffer.height / 2, x, y);
}

void CMangaView::ImageToScreen(double ix, double iy, double& wx, double& wy) const
{
    double bx, by;
    info.ImageToView(ix, iy, bx, by);
    BackBufferToScreen(bx, by, wx, wy);
}

void CMangaView::BackBufferToScreen(double bx, double by, double& wx, double& wy) const
{
    if (!info.IsTransformed()) {
        wx = bx;
        wy = by;
        return;
    }
    TurnToScreen(bx - backBuffer.width / 2, by - backBuffer.height / 2, wx, wy);
    wx += rotatedBuffer.width / 2;
    wy += rotatedBuffer.height / 2;
}

void CMangaView::ImageOffsetToScreen(double dx, double dy, double& wx, double& wy) const
{
    wx = info.zoom * dx;
    wy = info.zoom * dy;
    // The first two arguments are passed by value, so reading and writing the same variables is
    // fine.
    if (info.IsTransformed()) TurnToScreen(wx, wy, wx, wy);
}

void CMangaView::TurnToScreen(double u, double v, double& wx, double& wy) const
{
    const double c = std::cos(info.angle), s = std::sin(info.angle);
    // Turns first and mirrors after. At a quarter turn (10, 0) becomes (0, -10), before mirroring.
    const double ut = u * c + v * s, vt = -u * s + v * c;
    wx = ut * info.flipX;
    wy = vt * info.flipY;
}

void CMangaView::ScreenToImage(double wx, double wy, double& ix, double& iy) const
{
    if (!info.IsTransformed()) {
        info.ViewToImage(wx, wy, ix, iy);
        return;
    }
    // Runs TurnToScreen backwards, so mirroring is undone first; multiplying by the same factor
    // undoes it because it is 1 or -1. At a quarter turn (0, -10) gives (10, 0) again.
    const double x = (wx - rotatedBuffer.width / 2) * info.flipX;
    const double y = (wy - rotatedBuffer.height / 2) * info.flipY;
    const double c = std::cos(info.angle), s = std::sin(info.angle);
    const double u = x * c - y * s + backBuffer.width / 2, v = x * s + y * c + backBuffer.height / 2;
    ix = (u - info.scrollX) / info.zoom;
    iy = (v - info.scrollY) / info.zoom;
}

NRECT CMangaView::GetVisibleImageRect() const
{
    if (!engine) return NRECT();
    double x0, y0, x1, y1;
    info.ViewToImage(0, 0, x0, y0);
    info.ViewToImage(backBuffer.width, backBuffer.height, x1, y1);
    // Whole pixels around the view, clamped in double so that a view
    // scrolled far away never reaches the integer conversion out of range.
    const double width = engine->width, height = engine->height;
    const double left = std::clamp(std::floor(x0), 0.0, width), top = std::clamp(std::floor(y0), 0.0, height);
    // The lower bound is the left edge, so the width cannot turn negative: with a 1000-pixel
    // document and a view starting at 1200, both edges become 1000 and the rectangle is empty.
    const double right = std::clamp(std::ceil(x1), left, width), bottom = std::clamp(std::ceil(y1), top, height);
    return NRECT(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top));
}

void CMangaView::CenterOn(double x, double y)
{
    // Solves zoom × point + scroll = centre for the scroll: an 800-pixel buffer at zoom 2 and x =
    // 100 give 400 - 200 = 200. Nothing is redrawn.
    info.SetScroll(backBuffer.width / 2 - info.zoom * x, backBuffer.height / 2 - info.zoom * y);
}

void CMangaView::CenterCanvas()
{
    if (engine) CenterOn(engine->width / 2, engine->height / 2);
}

// Expects the new zoom to be in place already, with the point taken before it changed. Without
// `full` the vector layers' images are not redrawn.
void CMangaView::ZoomAt(CDeviceContext* dc, double x, double y, bool full)
{
    CenterOn(x, y);
    UpdateViewport(full, false, -1);
    Render(dc, full, false, false);
}

void CMangaView::ZoomIn(CDeviceContext* dc)
{
    double x, y;
    GetCenterImagePoint(x, y);
    info.ZoomInStep();
    ZoomAt(dc, x, y, true);
}

void CMangaView::ZoomOut(CDeviceContext* dc)
{
    double x, y;
    GetCenterImagePoint(x, y);
    info.ZoomOutStep();
    ZoomAt(dc, x, y, true);
}

void CMangaView::SetZoomCentered(CDeviceContext* dc, double zoom)
{
    double x, y;
    GetCenterImagePoint(x, y);
    info.SetZoom(zoom);
    ZoomAt(dc, x, y, true);
}

void CMangaView::SetRotationCentered(CDeviceContext* dc, double angle, bool full)
{
    const double old = info.angle;
    double x, y;
    const CImageView& display = DisplayImage();
    // Taken with the old angle and buffer sizes, before either changes.
    ScreenToImage(display.width / 2, display.height / 2, x, y);
    info.SetRotation(angle);
    ResizeBuffers(GetClientWidth(), GetClientHeight());
    CenterOn(x, y);
    // Between two turned angles the unrotated image is only turned again,
    // once it holds what every turn shows.
    const bool turning = old != 0 && info.angle != 0;
    // Tested after ResizeBuffers, which clears the flag if the back buffer changed size. Between
    // turned angles CenterOn restores the same scroll, apart from rounding, so the composed
    // picture still fits.
    if (turning && composedForAnyTurn) {
        Present(dc, full);
        return;
    }
    UpdateViewport(true, false, -1);
    // The first step between two turned angles composes for any turn, which lets the following
    // ones take the short way above.
    RenderFrame(dc, true, turning);
}

void CMangaView::RotateBy(CDeviceContext* dc, double delta, bool full)
{
    SetRotationCentered(dc, info.angle + delta, full);
}

void CMangaView::RefreshKeepCenter(CDeviceContext* dc)
{
    double x, y;
    const CImageView& display = DisplayImage();
    ScreenToImage(display.width / 2, display.height / 2, x, y);
    // Passing the present client size reshapes the buffers for the current turn and mirroring.
    // ZoomAt then restores the centre read beforehand.
    ResizeViewport(GetClientWidth(), GetClientHeight());
    ZoomAt(dc, x, y, true);
}

void CMangaView::SetMousePos(int x, int y)
{
    mouseX = x;
    mouseY = y;
}

int64_t CMangaView::GetCacheBytes() const
{
    // Bytes per tile at 32, 8 and 1 bits a pixel; all three come to 16384 pixels.
    constexpr int64_t kTile32 = 65536, kTile8 = 16384, kTile1 = 2048;
    int64_t bytes = ImageBytes(backBuffer) + ImageBytes(rotatedBuffer) + ImageBytes(overlayBuffer) +
                    ImageBytes(canvasImage) + ImageBytes(cursorImage) + compositor.GetCacheBytes();
    bytes += preview32.CountTiles() * kTile32 + preview8.CountTiles() * kTile8 + preview1.CountTiles() * kTile1;
    if (previewMask) bytes += previewMask->CountTiles() * kTile8;
    return bytes;
}

}  // namespace vorn
