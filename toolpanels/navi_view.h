#pragma once
#include "foundation/image_view.h"

namespace vorn {

class CDeviceContext;
class CMangaEvent;
class CMangaView;

// The navigator's picture: the active document's thumbnail centred on grey
// with a red frame around what the document window shows, and the drags in
// it that pan (left) and zoom (right) that window's view. The document view,
// its window and its input controller come with every call, null when no
// document window is active; the navigator keeps no document state.
class CMangaNaviView {
public:
    static constexpr TBpp32 kGround = 0xFF808080;
    static constexpr TBpp32 kFrame = 0xFFFF0000;
    static constexpr TBpp32 kFrameInner = 0xFFFFFFFF;
    static constexpr int kFrameInnerOpacity = 96;
    enum TMode { kModePan = 0, kModeZoom = 1, kModeMiddle = 2 };

    CMangaNaviView();

    // The height of the window's tool bar: the picture lies that far down
    // while a document is shown.
    void SetTopOffset(int offset) { topOffset_ = offset; }

    // Recreates the picture at width x height (less the top offset with a
    // document) and renders the whole document into its thumbnail there.
    void Resize(CMangaView* view, int width, int height);
    // Resize again at the size last asked for when memory lacked then for
    // the picture or the document's reduced images (LacksRenderImages);
    // true when it did.
    bool ResizeWhatMemoryLacked(CMangaView* view);
    // Paints thumbnail and frame and copies the picture into the window;
    // nothing at all while the document is busy.
    void Draw(CDeviceContext* window, CMangaView* view);
    // The image point of a picture point ((0, 0) without a document); y is
    // relative to the picture, not the window.
    void NaviToImage(const CMangaView* view, int x, int y, double& ix, double& iy) const;
    // Where the thumbnail lies in the picture and its scale from the image.
    void ThumbnailOrigin(const CMangaView* view, int& x0, int& y0) const;
    void ThumbnailScale(const CMangaView* view, double& sx, double& sy) const;

    // Pointer input in window coordinates; mode as TMode. A press fixes the
    // zoom anchor at the image point under the view's centre and moves at
    // once, so a left press centres the view on the pressed point.
    void MouseDown(CDeviceContext* window, CDeviceContext* documentWindow, CMangaEvent* controller, int x, int y,
                   int mode);
    void MouseMove(CDeviceContext* window, CDeviceContext* documentWindow, CMangaEvent* controller, int x, int y,
                   int mode);
    void MouseUp(CDeviceContext* window, CDeviceContext* documentWindow, CMangaEvent* controller);

    bool Dragging() const { return dragging_; }
    const CImageView& Picture() const { return work_; }

private:
    void DrawFrame(const CMangaView& view);

    int topOffset_ = 0;
    int width_ = 0, height_ = 0;  // the size the last Resize asked for
    CImageView work_;
    int anchorX_ = 0, anchorY_ = 0;  // image point a right drag zooms about
    int anchorPointerY_ = 0;         // pointer y at the last zoom step
    int lastX_ = 0, lastY_ = 0;
    bool dragging_ = false;
};

// A line two pixels thick: the one-pixel line and a copy one pixel lower
// when it runs more across than down, else one pixel to the right.
void DrawThickLine32(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 colour, int opacity);

}  // namespace vorn
