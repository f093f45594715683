#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/manga_engine.h"
#include "document/rotated_blit.h"
#include "foundation/clip.h"
#include "view/level_draw.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/turned_reach.h"

namespace vorn {

namespace {

constexpr TBpp32 kRulerCornerColour = 0xFFFFFFFF;
constexpr int kRulerCornerOpacity = 127;
// The canvas pixel a layer's whole-pixel placement may shift its level by.
constexpr double kLevelPlacing = 1;

// Fills `outer` except where it meets `hole`: the bands above and below the
// overlap and those left and right of it.
void FillAround(CImage32& image, const NRECT& outer, const NRECT& hole, TBpp32 colour)
{
    NRECT inner;
    inner.Intersect(outer, hole);
    if (inner.width <= 0) {
        image.FillRect(outer.x, outer.y, outer.width, outer.height, colour);
        return;
    }
    const int innerRight = inner.x + inner.width, innerBottom = inner.y + inner.height;
    image.FillRect(outer.x, outer.y, outer.width, inner.y - outer.y, colour);
    image.FillRect(outer.x, innerBottom, outer.width, outer.y + outer.height - innerBottom, colour);
    image.FillRect(outer.x, inner.y, inner.x - outer.x, inner.height, colour);
    image.FillRect(innerRight, inner.y, outer.x + outer.width - innerRight, inner.height, colour);
}

// The part of a ruler strip (drawn at the display's top-left corner) that
// lies under `r` of the display, copied back over it.
void CopyRulerPart(CImage32& display, const CImage32& ruler, const NRECT& r)
{
    NRECT part;
    part.Intersect(r, NRECT(0, 0, ruler.width, ruler.height));
    if (part.width > 0 && part.height > 0)
        CopyImage32Rect(display, part.x, part.y, ruler, part.x, part.y, part.width, part.height);
}

}  // namespace

void CMangaView::Render(CDeviceContext* dc, bool full, bool margin, bool force)
{
    if (!margin) {
        RenderFrame(dc, full, false);
        return;
    }
    if (KeepsLastPicture(dc)) return;
    const int dx = static_cast<int>(lastScrollX - info.scrollX), dy = static_cast<int>(lastScrollY - info.scrollY);
    if (std::abs(dx) < kScrollMargin && std::abs(dy) < kScrollMargin && !force) {
        PresentScrolled(dc);
        return;
    }
    if (force || !ScrollMarginBuffer(full)) {
        UpdateViewport(true, true, -1);
        DrawCanvas(scrollBuffer, full, true, false);
    }
    lastScrollX = static_cast<int>(info.scrollX);
    lastScrollY = static_cast<int>(info.scrollY);
    PresentScrolled(dc);
}

bool CMangaView::KeepsLastPicture(CDeviceContext* dc)
{
    if (!engine) return true;
    if (!engine->layerOpActive) return false;
    PaintBuffer(dc);
    return true;
}

void CMangaView::RenderFrame(CDeviceContext* dc, bool full, bool anyTurn)
{
    if (KeepsLastPicture(dc)) return;
    DrawCanvas(backBuffer, full, false, anyTurn);
    composedForAnyTurn = anyTurn;
    Present(dc, full);
}

void CMangaView::DrawCanvas(CImage32& target, bool full, bool margin, bool anyTurn)
{
    if (!viewportValid) return;
    if (&target == &backBuffer) scrollPresented = false;  // drawn afresh whole
    compositor.ForgetStrokeBase();  // whatever changed, the stroke's next redraw composes it afresh
    const NRECT shown = ShownRegion(margin);
    // The ground only where the canvas copied over it leaves it showing.
    const NRECT canvas = canvasShown ? NRECT(visibleX, visibleY, canvasImage.width, canvasImage.height) : NRECT();
    FillAround(target, shown, canvas, kGroundColour);
    if (canvasShown) {
        TComposeArea area = ComposeArea(margin);
        area.full = full;
        // The transform preview's quad is drawn whole: a band would round
        // its edges afresh.
        if (transforming) {
            compositor.Compose(canvasImage, area);
            CopyImage32At(target, visibleX, visibleY, canvasImage);
        } else if (!margin && info.angle != 0) {
            ComposeTurned(area, anyTurn);
        } else {
            compositor.ComposeInBands(target, area, visibleX, visibleY);
        }
    }
    DrawHandles(full);
}

void CMangaView::ComposeTurned(const TComposeArea& whole, bool anyTurn)
{
    // Room for rounding and a bilinear neighbour around the turned window.
    constexpr double kReachSlack = 4;
    TTurnedReach reach;
    reach.cx = backBuffer.width / 2 - visibleX;
    reach.cy = backBuffer.height / 2 - visibleY;
    reach.halfW = GetClientWidth() / 2.0 + kReachSlack;
    reach.halfH = GetClientHeight() / 2.0 + kReachSlack;
    reach.angle = info.angle;
    reach.anyTurn = anyTurn;
    std::vector<NRECT> bands;
    constexpr int kBandRows = CCanvasCompositor::kBandRows;
    for (int y = 0; y < canvasImage.height; y += kBandRows) {
        const int rows = std::min(kBandRows, canvasImage.height - y);
        const TColumnSpan span = reach.RowSpan(y, y + rows);
        const int x0 = std::max(span.x0, 0), x1 = std::min(span.x1, canvasImage.width);
        if (x1 > x0) bands.push_back(NRECT(x0, y, x1 - x0, rows));
    }
    // The turn reads the back buffer; the canvas image takes the bands only
    // for the guides to be drawn over (a band is copied once either way).
    const bool guides = ShowsSnapGuides(whole.margin);
    compositor.ComposePieces(bands, whole, [&](CImage32& band, const TComposeArea& area, const NRECT& r) {
        compositor.ComposeLayersAndGrid(band, area);
        if (guides)
            CopyImage32At(canvasImage, r.x, r.y, band);
        else
            CopyImage32At(backBuffer, visibleX + r.x, visibleY + r.y, band);
    });
    if (!guides) return;
    // The guides over the whole canvas image, as a plain compose draws
    // them, so that their slanted lines keep every pixel (the grid's lines
    // are whole rows and columns, which a band clips exactly).
    DrawSnapGuides(canvasImage, NRECT(0, 0, canvasImage.width, canvasImage.height), whole.margin);
    for (const NRECT& r : bands)
        CopyImage32Rect(backBuffer, visibleX + r.x, visibleY + r.y, canvasImage, r.x, r.y, r.width, r.height);
}

TCanvasScene CMangaView::Scene()
{
    TCanvasScene scene;
    scene.document = engine;
    scene.system = system;
    scene.zoom = info.zoom;
    scene.canvas = &canvasImage;
    scene.shiftX = canvasShiftX;
    scene.shiftY = canvasShiftY;
    scene.previewing = previewActive;
    scene.transforming = transforming;
    scene.overlays = this;
    return scene;
}

TComposeArea CMangaView::ComposeArea(bool margin)
{
    return TComposeArea::Whole(Scene(), margin);
}

void CMangaView::RenderRect(CDeviceContext* dc, int x, int y, int w, int h)
{
    if (!engine || !viewportValid || !canvasShown || w <= 0 || h <= 0) return;
    TComposeArea area = ComposeArea(false);
    area.partial = true;
    // The rectangle's pixels in canvasImage, rounded outward so that a
    // fractional zoom leaves no column undrawn, and widened where the zoom
    // draws from a mip level: a changed pixel changes the whole level pixel
    // it falls in (a layer at an odd offset straddles them), the layer is
    // placed at a whole canvas pixel and a scaled draw's samples reach a
    // level pixel further.
    TViewLevel lv;
    const double reach = ChooseViewLevel(info.zoom, lv) && lv.level > 0 ? lv.remainder + kLevelPlacing : 0;
    const int x0 = static_cast<int>(std::floor(info.zoom * x + canvasShiftX - reach));
    const int y0 = static_cast<int>(std::floor(info.zoom * y + canvasShiftY - reach));
    const int x1 = static_cast<int>(std::ceil(info.zoom * (double(x) + w) + canvasShiftX + reach));
    const int y1 = static_cast<int>(std::ceil(info.zoom * (double(y) + h) + canvasShiftY + reach));
    NRECT r(x0, y0, x1 - x0, y1 - y0);
    if (!ClipRectToSize(canvasImage.Size(), r)) return;
    if (scrollPresented) CatchUpScrolledPresent();  // the part joins the rest
    area.fromStrokeBase = compositor.PrepareStrokeBase(area.scene, r);
    CImage32 part(r.width, r.height);
    // The scaled blits are planned against the whole canvasImage, as a full
    // compose plans them, so that the part gets the same pixels at any zoom.
    compositor.Compose(part, area.MovedTo(r.x, r.y));
    CopyImage32At(canvasImage, r.x, r.y, part);
    NRECT shown(r.x + visibleX, r.y + visibleY, r.width, r.height);
    CopyImage32At(backBuffer, shown.x, shown.y, part);
    if (info.IsTransformed()) {
        // Around the centre of the redrawn pixels (of the rectangle's part
        // on the canvas image, where it crosses its edge) as far as they
        // reach turned, with a pixel for their rounding and one for the
        // bilinear neighbour: a rectangle under a pixel wide is still shown.
        double cx, cy;
        BackBufferToScreen(shown.x + shown.width / 2.0, shown.y + shown.height / 2.0, cx, cy);
        constexpr int kSlack = 2;
        const int half = static_cast<int>(std::ceil(std::hypot(r.width, r.height) / 2)) + kSlack;
        shown =
            NRECT(static_cast<int>(std::floor(cx)) - half, static_cast<int>(std::floor(cy)) - half, 2 * half, 2 * half);
        DrawRotated(rotatedBuffer, backBuffer, DisplayTurn(system && system->rotationAntialias), shown);
    }
    CImageView& display = DisplayImage();
    // The rest of the display keeps the rulers of the last present; only
    // what the redraw wrote over takes them back.
    if (system && system->showRulers) {
        CopyRulerPart(display, rulerH, shown);
        CopyRulerPart(display, rulerV, shown);
    }
    if (ClipRectToSize(display.Size(), shown))
        display.PaintRectToDC(dc, paintX + shown.x, paintY + shown.y, shown.x, shown.y, shown.width, shown.height);
}

TRotation CMangaView::DisplayTurn(bool bilinear) const
{
    // The turn reads the back buffer pixel that BackBufferToScreen's inverse
    // puts the window pixel's top-left corner in, as ScreenToImage does for
    // the pointer: the blit rounds its source positions to the nearest
    // pixel, so its centre lies half a pixel before the buffer's centre.
    // Other angles would otherwise show a pixel beside the one under the
    // pointer. The nudge keeps whole-step turns and mirrors, whose corners
    // fall on pixel edges give or take the sine's rounding, on the pixels
    // they read before.
    constexpr double kEdgeNudge = 1.0 / 512;
    TRotation rot;
    rot.angle = info.angle;
    rot.bilinear = bilinear;
    rot.f1 = info.flipX;
    rot.f2 = info.flipY;
    rot.cx = backBuffer.width / 2 - 0.5 + kEdgeNudge;
    rot.cy = backBuffer.height / 2 - 0.5 + kEdgeNudge;
    return rot;
}

void CMangaView::PaintBuffer(CDeviceContext* dc) { DisplayImage().PaintToDC(dc, paintX, paintY); }

void CMangaView::Present(CDeviceContext* dc, bool full)
{
    if (info.IsTransformed()) {
        DrawRotated(rotatedBuffer, backBuffer, DisplayTurn(full && system && system->rotationAntialias),
                    NRECT(0, 0, rotatedBuffer.width, rotatedBuffer.height));
    }
    CImageView& display = DisplayImage();
    if (system && system->showRulers) {
        PrepareRulers();
        CopyImage32At(display, 0, 0, rulerH);
        CopyImage32At(display, 0, 0, rulerV);
    }
    display.PaintToDC(dc, paintX, paintY);
    if (cursorEnabled) CopyImage32At(overlayBuffer, 0, 0, display);
}

void CMangaView::PrepareRulers()
{
    DrawRulers();
    rulerV.FillRect(0, 0, kRulerSize - 1, kRulerSize - 1, kRulerCornerColour);
    DrawRectOutline32(rulerV, 0, 0, kRulerSize - 2, kRulerSize - 2, 0xFF000000, kRulerCornerOpacity);
}

void CMangaView::PresentScrolled(CDeviceContext* dc)
{
    const int dx = static_cast<int>(info.scrollX - lastScrollX), dy = static_cast<int>(info.scrollY - lastScrollY);
    composedForAnyTurn = false;
    if (!info.IsTransformed()) {
        // Copying the scroll buffer's part into the back buffer and that
        // into the window was most of a move: the window takes the part
        // straight, the rulers over it.
        scrollPresented = true;
        scrollPresentX = kScrollMargin - dx;
        scrollPresentY = kScrollMargin - dy;
        scrollBuffer.PaintRectToDC(dc, paintX, paintY, scrollPresentX, scrollPresentY, backBuffer.width,
                                   backBuffer.height);
        if (system && system->showRulers) {
            PrepareRulers();
            rulerH.PaintToDC(dc, paintX, paintY);
            rulerV.PaintToDC(dc, paintX, paintY);
        }
        return;
    }
    scrollPresented = false;
    CopyImage32At(backBuffer, dx - kScrollMargin, dy - kScrollMargin, scrollBuffer);
    const bool keepCursor = cursorEnabled;
    cursorEnabled = false;  // the overlay keeps the last full frame
    Present(dc, false);
    cursorEnabled = keepCursor;
}

void CMangaView::CatchUpScrolledPresent()
{
    scrollPresented = false;
    CopyImage32Rect(backBuffer, 0, 0, scrollBuffer, scrollPresentX, scrollPresentY, backBuffer.width,
                    backBuffer.height);
    if (system && system->showRulers) {
        CopyImage32At(backBuffer, 0, 0, rulerH);
        CopyImage32At(backBuffer, 0, 0, rulerV);
    }
}

void CMangaView::BuildCanvasOutlines(int layer)
{
    if (!engine) return;
    const int first = layer >= 0 ? layer : 0;
    const int last = layer >= 0 ? layer : engine->layers.count - 1;
    const TClipSize canvas{engine->width, engine->height};
    const TVectorDrawParam atCanvas;
    for (int i = first; i <= last; ++i) {
        CMangaLayer* l = engine->GetLayer(i);
        if (!l || l->kind != kLayerVector) continue;
        for (int o = 0; o < l->objects.count; ++o) {
            CMangaVector* object = l->objects.Get(o);
            if (l->prop.visible && object->prop.visible)
                object->BuildOutline(canvas, atCanvas);
            else
                object->outline.points.clear();
        }
    }
}

void CMangaView::RenderVectorLayers(bool margin, int layer)
{
    compositor.RenderVectorLayers(Scene(), margin, layer);
}

void CMangaView::DrawHandles(bool full)
{
    const CMangaLayer* layer = engine->GetActiveLayer();
    if (full && layer && layer->kind == kLayerVector) {
        // The selected objects and their handles follow a pending drag.
        double dx, dy;
        GetSelectedObjectsFollow(*layer, dx, dy);
        DrawSelectedObjectHandles(backBuffer, *layer, dx, dy);
        if (const CMangaVector* current = layer->objects.Get(layer->objects.GetCurrentIndex()))
            DrawGradientHandles(backBuffer, *current, dx, dy);
    }
    if (transforming) DrawTransformFrame(backBuffer);
}

}  // namespace vorn
