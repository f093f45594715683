#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "commands/layer_transform.h"
#include "commands/selection_move_commit.h"
#include "document/document_client.h"
#include "document/rotated_blit.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/image_view.h"
#include "foundation/manga_mipmap.h"
#include "foundation/mipmap.h"
#include "foundation/rect.h"
#include "foundation/reusable_image32.h"
#include "foundation/scaled_blit.h"
#include "foundation/tile_blit.h"
#include "view/canvas_compositor.h"
#include "view/view_info.h"

namespace vorn {

class CDeviceContext;
class CMangaEngine;
class CMangaLayer;
class CMangaSystem;
class CMangaVector;
struct TSnapSettings;

// The view of one document: the images through which the canvas reaches the
// screen, the view transform, the filter-preview and floating images, and
// the maps between window and image pixels.
//
// The picture passes canvasImage (the visible part of the zoomed canvas:
// paper, layers, floating images, selection tint, grid and guides), then the
// target buffer (backBuffer, or scrollBuffer with a 256-pixel margin while
// hand scrolling) on the grey ground with handles on top, then the display
// image (backBuffer, or rotatedBuffer when the view is turned or mirrored)
// with the rulers over it, and last the window, by a plain copy. Every image
// is 0xAARRGGBB, the layout the window layer shows without conversion.
//
// The view also holds the selected pixels lifted for a move or a free
// transform, and is what the commands that put them down read.
//
// Its compositor draws the canvas image; the view adds what it shows of
// its own among the layers (filter preview, floating image, grid, guides).
class CMangaView : public CDocumentClient, public CFloatingMove, public CFloatingTransform, public CCanvasOverlays {
public:
    static constexpr int kScrollMargin = 256;
    static constexpr int kNoScroll = -10000000;
    static constexpr int kRulerSize = 20;
    static constexpr TBpp32 kGroundColour = 0xFF707070;

    TSnapSettings* snap = nullptr;    // shared by all views, not owned
    CMangaSystem* system = nullptr;   // display options, not owned
    CMangaEngine* engine = nullptr;   // the document shown, not owned
    CMangaViewInfo info;
    CImageView backBuffer;     // the unrotated view image
    CImageView rotatedBuffer;  // the view image turned and mirrored
    int paintX = 0, paintY = 0;  // window position of the display image
    CImageView scrollBuffer;   // view image with a margin on every side
    int lastScrollX = kNoScroll, lastScrollY = kNoScroll;  // scroll of the last margin render
    CImageView overlayBuffer;  // the shown frame with the brush circle; client-sized
    int visibleX = 0, visibleY = 0;  // buffer position where the visible canvas begins
    // canvasImage position of image point (0, 0): zoom × point + shift.
    int canvasShiftX = 0, canvasShiftY = 0;
    bool canvasShown = false;  // some of the canvas lies on the target
    // backBuffer holds what a turn by any angle shows, not only the current
    // one: a change of angle alone may then re-turn it.
    bool composedForAnyTurn = false;
    bool viewportValid = false;
    // The visible part of the zoomed canvas; its block is kept while the
    // part shrinks and grows again at a page edge.
    CReusableImage32 canvasImage;
    CImage32 cursorImage;      // the brush-size circle
    bool cursorShown = true;   // the pointer is inside the window
    NRECT cursorRect;          // window rectangle of the last drawn circle
    bool cursorEnabled = false;
    CImageView rulerH, rulerV;
    CImageTile32 preview32;
    CImageTile8 preview8;
    CImageTile1 preview1;
    const CImageTile8* previewMask = nullptr;  // selection mask at the preview level
    double previewScale = 1.0;
    bool previewActive = false;
    bool previewScreened = false;  // preview1 holds the screened preview8
    CImageTile32 floatSource32, float32;
    CImageTile8 floatSource8, float8;
    CImageTile1 floatSource1, float1;
    CMipmapTile32 floatMip32;
    CMangaMipmap8 floatMip8;
    CMangaMipmap1 floatMip1;
    bool moving = false, transforming = false;
    NRECT floatRect;       // lifted rectangle, canvas pixels
    bool floatCut = false;
    int floatX = 0, floatY = 0;  // lifted position in the layer's own pixels
    double moveX = 0, moveY = 0;
    double transformX = 0, transformY = 0;
    double transformAngle = 0;
    double transformScaleX = 1.0, transformScaleY = 1.0;
    int mouseX = 0, mouseY = 0;
    // Where the document's change notifications repaint (the document
    // window's surface); null draws into the buffers only.
    CDeviceContext* window = nullptr;
    CCanvasCompositor compositor;

    CMangaView();
    ~CMangaView() override;
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    // Scroll-bar hooks of the on-screen view; the plain view has none.
    virtual void UpdateScrollRanges() {}
    virtual void UpdateScrollPositions() {}
    virtual void ApplyScrollPositions() {}

    // What the document tells its views: each redraws into the buffers and
    // paints on `window`.
    void LayerRectChanged(int layer, const NRECT& rect) override;
    void VectorLayersNeedRender(int layer) override;
    void ViewNeedsRedraw() override;
    void CanvasResized() override;

    // Set-up and viewport (manga_view.cpp). Attaching registers the view
    // with the document; a later document or the view's end unregisters it.
    void Attach(CMangaEngine* document, TSnapSettings* snapSettings, CMangaSystem* systemSettings);
    // Sizes every view image for a client area of w x h.
    void ResizeBuffers(int w, int h);
    // A new client size; the picture stays where it is on screen.
    void ResizeViewport(int w, int h);
    // Recomputes the visible part of the canvas and sizes canvasImage; with
    // the re-render flag the vector layers (or one layer) are redrawn.
    void UpdateViewport(bool rerender, bool margin, int layer);
    int GetClientWidth() const { return overlayBuffer.width; }
    int GetClientHeight() const { return overlayBuffer.height; }
    // The image shown in the window. After a hand scroll presented straight
    // from the scroll buffer, the back buffer is brought up to date first.
    CImageView& DisplayImage()
    {
        if (scrollPresented) CatchUpScrolledPresent();
        return info.IsTransformed() ? rotatedBuffer : backBuffer;
    }

    // Coordinate maps; fractions are kept.
    void GetCenterImagePoint(double& x, double& y) const;
    void ImageToScreen(double ix, double iy, double& wx, double& wy) const;
    // A point of the unrotated back buffer to the window.
    void BackBufferToScreen(double bx, double by, double& wx, double& wy) const;
    // A distance of (dx, dy) image pixels as the window shows it: zoomed,
    // turned and mirrored, wherever it starts.
    void ImageOffsetToScreen(double dx, double dy, double& wx, double& wy) const;
    void ScreenToImage(double wx, double wy, double& ix, double& iy) const;
    // The document pixels the back buffer shows any part of, cut to the
    // document (empty when it shows none, or without a document).
    NRECT GetVisibleImageRect() const;
    // An image point's position in canvasImage.
    void ImageToCanvasImage(double ix, double iy, double& cx, double& cy) const
    {
        cx = info.zoom * ix + canvasShiftX;
        cy = info.zoom * iy + canvasShiftY;
    }

    // Navigation keeping the picture under the window centre.
    void CenterOn(double x, double y);
    void CenterCanvas();
    void ZoomAt(CDeviceContext* dc, double x, double y, bool full);
    void ZoomIn(CDeviceContext* dc);
    void ZoomOut(CDeviceContext* dc);
    void SetZoomCentered(CDeviceContext* dc, double zoom);
    void SetRotationCentered(CDeviceContext* dc, double angle, bool full);
    void RotateBy(CDeviceContext* dc, double delta, bool full);
    void RefreshKeepCenter(CDeviceContext* dc);
    void SetMousePos(int x, int y);
    // Bytes held by the view's work images and preview tiles.
    int64_t GetCacheBytes() const;

    // Rendering (view_render.cpp).
    void Render(CDeviceContext* dc, bool full, bool margin, bool force);
    // Redraws one image rectangle and paints it.
    void RenderRect(CDeviceContext* dc, int x, int y, int w, int h);
    void PaintBuffer(CDeviceContext* dc);
    void Present(CDeviceContext* dc, bool full);
    void PresentScrolled(CDeviceContext* dc);
    // Redraws the view images of the vector layers (one layer, or every
    // layer with -1) at the view's zoom; without anti-aliasing in margin
    // mode.
    void RenderVectorLayers(bool margin, int layer);
    // Rebuilds the outlines of one vector layer's objects (every layer's
    // with -1) at canvas scale, in document pixels, as the view shows them:
    // hidden objects and the objects of hidden layers get none. The object
    // picks compare the pointer with these outlines; the view's own drawing
    // leaves outlines at its zoom, and thumbnails at theirs.
    void BuildCanvasOutlines(int layer);

    // Overlays (view_overlays.cpp).
    void DrawGrid(CImage32& target, const NRECT& clip, bool margin) override;
    void DrawSnapGuides(CImage32& target, const NRECT& clip, bool margin) override;
    bool ShowsSnapGuides(bool margin) const override;
    void DrawHandle(CImage32& target, double x, double y, bool several);
    void DrawHandleLine(CImage32& target, double x1, double y1, double x2, double y2);
    // The handles of an object shown moved by (dx, dy) image pixels.
    void DrawObjectHandles(CImage32& target, const CMangaVector& object, bool several, double dx, double dy);
    void DrawSelectedObjectHandles(CImage32& target, const CMangaLayer& layer, double dx, double dy);
    void DrawGradientHandles(CImage32& target, const CMangaVector& object, double dx, double dy);
    void DrawRulers();
    void PaintRulers(CDeviceContext* dc);
    bool SetCursorSize(int diameter);
    // The circle at the pointer; with `second`, also one (dx, dy) image
    // pixels away from it, the stamp's source.
    void PaintCursor(CDeviceContext* dc, bool partial, bool second, double dx, double dy);
    void DrawAnts(CDeviceContext* window, int phase, int x, int y);
    // An image point to unrotated view coordinates, in place.
    void ToView(double& x, double& y) const;

    // Floating images and the selection transform (floating.cpp).
    // Lifts the active layer's selected pixels (all its content without a
    // selection), cutting them out of the layer with `cut`; `align` grows
    // the rectangle to even edges. False, nothing lifted and the layer as
    // it was, when memory ran out; no pixels are missed for want of it.
    bool BeginFloating(bool cut, bool align);
    // BeginFloating and the move state; false, no move begun, as there.
    bool BeginMove(bool cut);
    void MoveBy(double dx, double dy);
    void GetMoveOffset(double& dx, double& dy) const override;
    // Puts the lifted pixels down at the rounded move offset and ends the move.
    void CommitMove();
    // BeginFloating and the transform state; false, no transform begun, as
    // there.
    bool BeginTransform();
    void EndTransform() override;
    bool IsTransformChanged() const override;
    // The centre of the pending transform in image pixels: the lifted
    // rectangle's centre moved by the offset rounded to whole pixels, where
    // applying the transform puts it, so the preview, its frame and the
    // handles under the pointer all stand there.
    void GetTransformCentre(double& x, double& y) const;
    // Stores the angle normalised into [0, 2 pi).
    void SetTransformAngle(double a);
    double GetTransformAngle() const override { return transformAngle; }
    void RestoreFloatingSource() override;
    void FreeFloating();
    NRECT GetFloatingBounds() const;

    // What the move and transform commands read of the lifted pixels.
    bool IsMove() const override { return floatCut; }
    NRECT GetMoveUndoRect() const override;
    void CommitFloating() override { CommitMove(); }
    void DropFloating() override;
    NRECT GetFloatingRect() const override { return floatRect; }
    void GetTransformOffset(double& x, double& y) const override
    {
        x = transformX;
        y = transformY;
    }
    void GetTransformScale(double& x, double& y) const override
    {
        x = transformScaleX;
        y = transformScaleY;
    }
    const CImageTile32& GetFloating32() const override { return float32; }
    const CImageTile8& GetFloating8() const override { return float8; }
    const CImageTile1& GetFloating1() const override { return float1; }

    // Filter previews (filter_preview.cpp).
    NRECT GetPreviewSourceRect();
    void BeginFilterPreview();
    // Copies the active layer's pixels under `levelRect` (preview image
    // pixels) into the preview as well, for a kernel that reads past the
    // visible part and its margin; call after BeginFilterPreview.
    void WidenFilterPreview(const NRECT& levelRect);
    NRECT GetFilterPreviewRect() const;
    void GetFilterPreviewOrigin(int& x, int& y) const;
    void EndFilterPreview();

    // Off-screen rendering (offscreen_render.cpp): the document at a zoom
    // into the target from its top-left corner, on white, without paper,
    // selection, grid, floating images or handles.
    void RenderDocumentAtZoom(CImage32& target, double zoom);

private:
    // A back-buffer distance turned and mirrored as the window shows it.
    void TurnToScreen(double u, double v, double& wx, double& wy) const;
    // Moves the scroll of a turned view so that the picture keeps its place
    // on screen across a resize from the given old buffer sizes.
    void KeepTurnedPicture(int backW, int backH, int shownW, int shownH);
    // What the compositor draws for this view: the document at its zoom,
    // placed in canvasImage, with this view's images among the layers.
    TCanvasScene Scene();
    // The area of the whole canvasImage.
    TComposeArea ComposeArea(bool margin);
    // A halftoned 8-bit layer's preview as the view shows the layer: at
    // full size the preview coverage is screened into preview1 through the
    // layer's halftone, once for all the bands that draw it.
    void PrepareLayerPreview(const CMangaLayer& layer) override;
    // The filter preview and the floating image drawn among the layers.
    void DrawLayerPreview(CImage32& target, const TComposeArea& area, const CMangaLayer& layer, const TBltDesc& desc,
                          int x, int y, CLevelSpace* level) override;
    void DrawFloating(CImage32& target, const TComposeArea& area, const CMangaLayer& layer,
                      CLevelSpace* level) override;
    // Ground, canvas image and handles into the target buffer.
    void DrawCanvas(CImage32& target, bool full, bool margin, bool anyTurn);
    // True without a document, and, after repainting the last picture,
    // while the document is busy: nothing may be drawn then.
    bool KeepsLastPicture(CDeviceContext* dc);
    // The full render of Render (no scroll buffer), composing of a turned
    // view only what the current turn shows, or with anyTurn what any turn
    // shows.
    void RenderFrame(CDeviceContext* dc, bool full, bool anyTurn);
    // Composes into backBuffer, band by band, only the rows' columns that a
    // turned view reads (through canvasImage when the snap guides are drawn
    // over them; otherwise canvasImage keeps older pixels there).
    void ComposeTurned(const TComposeArea& area, bool anyTurn);
    // A hand scroll past the margin at an unscaled level: the scroll buffer
    // moves by the scroll and only the strips it uncovers are composed (the
    // vector layers' images are drawn afresh whole). False, with nothing
    // changed, where that could show other pixels than a whole render of the
    // buffer: scaled levels, turned or mirrored views, a transform, images
    // and text on a vector layer, or a move too far.
    bool ScrollMarginBuffer(bool full);
    void DrawTransformFrame(CImage32& target);
    // The rulers' images for the current view and pointer, their corner
    // included.
    void PrepareRulers();
    // Copies into the back buffer what the last scrolled present showed:
    // the scroll buffer's part at the presented offset, rulers over it.
    void CatchUpScrolledPresent();
    // An unrotated hand-scroll move goes to the window straight from the
    // scroll buffer, at (scrollPresentX, scrollPresentY) of it; the back
    // buffer lags until something reads or draws into it.
    bool scrollPresented = false;
    int scrollPresentX = 0, scrollPresentY = 0;
    void DrawHandles(bool full);
    // The turn from the back buffer into the display image.
    TRotation DisplayTurn(bool bilinear) const;
    int OriginX(bool margin) const;
    int OriginY(bool margin) const;
    // The part of the target buffer that can reach the window: all of it
    // unless the view is mirrored, or turned in margin mode; then the bounds
    // of the window's turned rectangle about the buffer centre (with the
    // scroll margin around it in margin mode). A turned back buffer is
    // whole: its bands are composed where a turn reads them.
    NRECT ShownRegion(bool margin) const;
};

// A line and the same line one pixel lower (mostly horizontal) or to the
// right (mostly vertical) in the second colour, so that it shows on any
// background.
void DrawGuideLine(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 first, TBpp32 second,
                   int opacity);
// The same into a piece of a larger picture that lies at `whole` in the
// piece's pixels (DrawLine32Piece), the end points being the picture's.
void DrawGuideLine(CImage32& image, const NRECT& whole, double x1, double y1, double x2, double y2, TBpp32 first,
                   TBpp32 second, int opacity);

// Draws a whole document scaled into the whole target through a temporary
// view, at the smallest power-of-two scale that covers the target width,
// then resampled. The document's navigator thumbnail is left as it was.
void RenderDocumentImage(CMangaEngine& document, CImage32& target);

}  // namespace vorn
