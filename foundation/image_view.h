#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image32.h"
#include "foundation/rect.h"
#include "platform/device_context.h"

namespace vorn {

// A 32-bit image whose pixels are also a drawing target of their own
// (GetDC), so that the same picture can be drawn into with the image
// operations and copied to a window in one block transfer. Previews,
// back buffers, icons and every off-screen window picture are views.
class CImageView : public CImage32 {
public:
    CImageView();  // 8 x 8
    CImageView(int32_t w, int32_t h);
    CImageView(const CImageView&) = delete;
    CImageView& operator=(const CImageView&) = delete;
    ~CImageView() override;

    void Free() override;
    // The same size keeps the view. Otherwise the old pixels go and the new
    // ones are uncleared; a size below 1 becomes 1. False when the pixels
    // cannot be had: the view then has none.
    [[nodiscard]] bool Create(int32_t w, int32_t h) override;

    // The view's own drawing target over its pixels (null without pixels).
    CDeviceContext* GetDC() { return pixels ? &dc_ : nullptr; }

    void PaintToDC(CDeviceContext* dc, int32_t x, int32_t y) const;
    void PaintRectToDC(CDeviceContext* dc, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const;
    void PaintToWindow(CWindowSurface* window, int32_t x, int32_t y) const;
    void PaintRectToWindow(CWindowSurface* window, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                           int32_t h) const;

    // An antialiased line between integer points whose opacity ramps from
    // the first end's to the second's, in 16.16 fixed point; works on any
    // image. False when the line lies wholly beyond one side of the image.
    static bool DrawAntialiasedLine(CImage32& image, int32_t x1, int32_t y1, int opacity1, int32_t x2, int32_t y2,
                                    int opacity2, TBpp32 colour);

private:
    CMemoryDC dc_;
};

// The same line with one opacity at both ends.
bool DrawAntialiasedLine(CImage32& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TBpp32 colour, int opacity);

// A one-pixel line between double end points, clipped, stepping along the
// major axis with the minor coordinate rounded.
bool DrawLine32(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 colour, int opacity);
// The same line drawn into a piece of a larger picture, `whole` being where
// that picture lies in the piece's pixels (the line's end points are the
// picture's): the piece gets exactly the pixels the line drawn into the whole
// picture gives it, as pieces drawn apart must join into that line. Clipped
// to each piece instead, the walk would begin elsewhere and round otherwise.
bool DrawLine32Piece(CImage32& image, const NRECT& whole, double x1, double y1, double x2, double y2, TBpp32 colour,
                     int opacity);

// A one-pixel outline of the rectangle from (x, y) to (x + w - 1, y + h - 1).
void DrawRectOutline32(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour, int opacity);

// Feedback drawn straight onto a window: a black line with a white one beside
// it across the line's minor axis, so that it shows on any background.
void DrawRubberBandLine(CDeviceContext* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DrawRubberBandRect(CDeviceContext* window, int32_t x, int32_t y, int32_t w, int32_t h);
void DrawRubberBandEllipse(CDeviceContext* window, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Sizes the image to w x h (through its own Create, so a view grabs into
// its own pixels) and copies that area of the target from its origin into
// it, every pixel made opaque. False when the target cannot be read.
bool GrabFromDC(CImage32& image, const CDeviceContext* dc, int32_t w, int32_t h);

}  // namespace vorn
