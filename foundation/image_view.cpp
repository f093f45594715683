/*
 * Ties a 32-bit image to a drawing target over the same pixels, and draws lines, outlines and
 * window feedback. The pixel block and dc_ change together: Create and Free detach dc_ before the
 * block may go, and Create attaches it again once the new block exists. The paint methods all end
 * in PaintRectToDC. Image lines are either walked in fixed point with two blended pixels per step,
 * or clipped in doubles and walked with one; DrawRectOutline32 uses the second kind. The rubber
 * bands draw through a device context's pens instead, and GrabFromDC reads a target back through a
 * temporary view.
 */
#include "foundation/image_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/clip.h"

namespace vorn {

namespace {

constexpr uint32_t kPenBlack = 0xFF000000u;
constexpr uint32_t kPenWhite = 0xFFFFFFFFu;

// Drops the fraction toward zero, so 2.9 gives 2 and -0.4 gives 0; the value must fit 32 bits.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

}  // namespace

// A view that cannot have its pixels is 0 x 0 (as after a failed Create).
CImageView::CImageView() : CImage32(TNoPixels{}) { static_cast<void>(CImageView::Create(8, 8)); }

// A constructor cannot return the failure, so a caller has to look at the pixels or the size
// afterwards.
CImageView::CImageView(int32_t w, int32_t h) : CImage32(TNoPixels{}) { static_cast<void>(CImageView::Create(w, h)); }

// The release has to happen here: by the time the base destructor runs, dc_ is gone and this
// class's Free can no longer be reached.
CImageView::~CImageView() { CImageView::Free(); }

void CImageView::Free()
{
    dc_.Attach(nullptr, 0, 0, 0);
    ReleasePixels(pixels);
}

bool CImageView::Create(int32_t w, int32_t h)
{
    // The early return leaves the old picture in place, so a caller that wants a blank view must
    // clear it.
    if (pixels && w == width && h == height) return true;
    dc_.Attach(nullptr, 0, 0, 0);
    if (!AllocatePixels(pixels, w, h, 4.0)) return false;
    // Uses the members rather than w and h, because a size below 1 has been raised to 1.
    dc_.Attach(pixels, width, height, stride);
    return true;
}

void CImageView::PaintToDC(CDeviceContext* dc, int32_t x, int32_t y) const
{
    PaintRectToDC(dc, x, y, 0, 0, width, height);
}

void CImageView::PaintRectToDC(CDeviceContext* dc, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                               int32_t h) const
{
    if (dc && pixels) dc->Blit(x, y, pixels, stride, width, height, sx, sy, w, h);
}

void CImageView::PaintToWindow(CWindowSurface* window, int32_t x, int32_t y) const
{
    PaintRectToWindow(window, x, y, 0, 0, width, height);
}

void CImageView::PaintRectToWindow(CWindowSurface* window, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                                   int32_t h) const
{
    // A window surface is itself a device context, and a null one stays null in the conversion, so
    // the check in PaintRectToDC covers it.
    PaintRectToDC(window, x, y, sx, sy, w, h);
}

bool CImageView::DrawAntialiasedLine(CImage32& image, int32_t x1, int32_t y1, int opacity1, int32_t x2, int32_t y2,
                                     int opacity2, TBpp32 colour)
{
    // Rejects by side alone. A slanted line that passes outside a corner is still walked, and
    // PaintPixel is handed positions off the image.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 > image.width && x2 > image.width) ||
        (y1 > image.height && y2 > image.height)) {
        return false;
    }
    bool xMajor = std::abs(x2 - x1) > std::abs(y2 - y1);
    // Walk along the major axis; (a, b) are (major, minor) coordinates.
    int32_t a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
    int32_t b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
    int64_t run = a2 - a1;
    // Minor step per major pixel, in 65536ths. From (0, 0) to (4, 2) it is 32768, so at a = 1 the
    // line lies halfway between rows 0 and 1. A run of 0 means both ends are one point, as the
    // major run is the longer.
    int64_t slope = run ? (static_cast<int64_t>(b2 - b1) * 65536) / run : 0;
    int64_t ramp = run ? (static_cast<int64_t>(opacity2 - opacity1) * 65536) / run : 0;
    int direction = 1;
    // Slope and ramp were worked out per +1 of a; walking downwards turns their signs.
    if (a1 > a2) {
        direction = -1;
        slope = -slope;
        ramp = -ramp;
    }
    int64_t pos = static_cast<int64_t>(b1) * 65536, level = static_cast<int64_t>(opacity1) * 65536;
    int32_t a = a1;
    // One more step than the run, so both ends are painted.
    for (int64_t i = 0, n = std::abs(run) + 1; i < n; ++i) {
        int f = static_cast<int>((pos >> 8) & 0xFF);
        // The shift rounds down below zero too, matching the fraction: pos = -32768 gives r = -1
        // and f = 128, halfway between -1 and 0.
        int32_t r = static_cast<int32_t>(pos >> 16);
        int o = static_cast<int>(level >> 16);
        // Shares the opacity between the two pixels the line runs between: f = 128 with o = 255
        // gives 127 and 128.
        int near = (255 - f) * o / 255, far = f * o / 255;
        if (xMajor) {
            image.PaintPixel(a, r, colour, near);
            image.PaintPixel(a, r + 1, colour, far);
        } else {
            image.PaintPixel(r, a, colour, near);
            image.PaintPixel(r + 1, a, colour, far);
        }
        level += ramp;
        pos += slope;
        a += direction;
    }
    return true;
}

bool DrawAntialiasedLine(CImage32& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TBpp32 colour, int opacity)
{
    return CImageView::DrawAntialiasedLine(image, x1, y1, opacity, x2, y2, opacity, colour);
}

bool DrawLine32(CImage32& image, double x1, double y1, double x2, double y2, TBpp32 colour, int opacity)
{
    return DrawLine32Piece(image, NRECT(0, 0, image.width, image.height), x1, y1, x2, y2, colour, opacity);
}

bool DrawLine32Piece(CImage32& image, const NRECT& whole, double x1, double y1, double x2, double y2, TBpp32 colour,
                     int opacity)
{
    double dxPerY = 0, dyPerX = 0;
    bool xMajor = false;
    // Clips against the whole picture, not the piece, so pieces of one line start their walk at
    // the same point with the same slope.
    if (!ClipLineToSize(x1, y1, x2, y2, dxPerY, dyPerX, whole.width, whole.height, xMajor)) return false;
    // A line that passes the piece by paints none of it.
    const double left = std::min(x1, x2) + whole.x, right = std::max(x1, x2) + whole.x;
    const double top = std::min(y1, y2) + whole.y, bottom = std::max(y1, y2) + whole.y;
    // The margin of one pixel allows for rounding, so a line just outside whose pixels could still
    // land on the edge is kept.
    if (right < -1 || bottom < -1 || left > image.width + 1 || top > image.height + 1) return false;
    // Walk along the major axis a, rounding the minor coordinate b.
    const double a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
    double b = xMajor ? y1 : x1, slope = xMajor ? dyPerX : dxPerY;
    int32_t a = Trunc(a1), step = 1;
    if (a1 > a2) {
        step = -1;
        slope = -slope;
    }
    for (int32_t i = 0, n = std::abs(Trunc(a1 - a2)) + 1; i < n; ++i, a += step, b += slope) {
        // Rounded before the piece's offset is added. With b = 3.2 and an offset of -4 this gives
        // -1, off the piece; rounding the sum -0.8 would give 0 and paint a stray pixel.
        const int32_t minor = Trunc(b + 0.5);
        if (xMajor)
            image.PaintPixel(a + whole.x, minor + whole.y, colour, opacity);
        else
            image.PaintPixel(minor + whole.x, a + whole.y, colour, opacity);
    }
    return true;
}

void DrawRectOutline32(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, TBpp32 colour, int opacity)
{
    // The far edges in doubles: near the ends of the int range they lie
    // past it, where a wrapped sum would draw across the picture instead.
    const double left = x, top = y;
    // A width or height below 2 is treated as 2, so opposite edges do not coincide; x = 10 with w
    // = 5 gives a right edge of 14.
    const double right = left + std::max(double(w) - 1, 1.0), bottom = top + std::max(double(h) - 1, 1.0);
    DrawLine32(image, left, top, right, top, colour, opacity);
    DrawLine32(image, left, bottom, right, bottom, colour, opacity);
    // From a height of 3 up, the sides leave out the corners the top and bottom have painted,
    // which would otherwise show denser at partial opacity.
    DrawLine32(image, left, top + 1, left, bottom - 1, colour, opacity);
    DrawLine32(image, right, top + 1, right, bottom - 1, colour, opacity);
}

namespace {

// Draws a shape in black and again in white one pixel beside it across its
// minor axis: below when the shape is wider than tall, else to the right.
// draw(dx, dy, pen) draws the shape moved by dx, dy.
template <class Draw>
void DrawTwoTone(CDeviceContext* window, int32_t extentX, int32_t extentY, Draw draw)
{
    // The callers' draw functions use the window without a check of their own, so this has to come
    // first.
    if (!window) return;
    // Black goes first, so white wins where the two shapes overlap.
    draw(0, 0, kPenBlack);
    if (std::abs(extentY) < std::abs(extentX))
        draw(0, 1, kPenWhite);
    else
        draw(1, 0, kPenWhite);
}

}  // namespace

void DrawRubberBandLine(CDeviceContext* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    DrawTwoTone(window, x1 - x2, y1 - y2, [&](int32_t dx, int32_t dy, uint32_t pen) {
        window->PenLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy, pen);
    });
}

// The far edges are x + w and y + h, one pixel beyond those of DrawRectOutline32. White falls
// inside the box along the top and left, outside it along the bottom and right.
void DrawRubberBandRect(CDeviceContext* window, int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t right = x + w, bottom = y + h;
    DrawRubberBandLine(window, x, y, right, y);
    DrawRubberBandLine(window, x, bottom, right, bottom);
    DrawRubberBandLine(window, x, y, x, bottom);
    DrawRubberBandLine(window, right, y, right, bottom);
}

void DrawRubberBandEllipse(CDeviceContext* window, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Compares the box's sides, so a circle gets its white copy to the right.
    DrawTwoTone(window, right - left, bottom - top, [&](int32_t dx, int32_t dy, uint32_t pen) {
        window->PenEllipse(left + dx, top + dy, right + dx, bottom + dy, pen);
    });
}

bool GrabFromDC(CImage32& image, const CDeviceContext* dc, int32_t w, int32_t h)
{
    if (!dc || !image.Create(w, h)) return false;
    // Sized from the image after Create, which may have raised a size below 1.
    CImageView copy(image.width, image.height);
    // A new view's pixels are uncleared; zeroing them keeps stray memory out of places Read may
    // leave unwritten.
    copy.Fill(0);
    // By now the image already has its new size, so a failure here does not bring the former
    // picture back.
    if (!dc->Read(0, 0, copy.pixels, copy.stride, copy.width, copy.height)) return false;
    CopyImage32At(image, 0, 0, copy);
    // Sets the top byte and keeps the colour: 0x00123456 becomes 0xFF123456.
    image.ApplyPixelOp(kPixelOpOr, 0xFF000000u);
    return true;
}

}  // namespace vorn
