/*
 * Draws into rows of 32-bit pixels held in memory: block copies are clipped first, while lines and
 * ellipses go through SetPixel, which drops whatever falls outside. Blit and SetPixel fetch the
 * rows with Bits() and report the touched rectangle through Changed, which a window surface passes
 * to its repaint hook. For such a surface Resize only records sizes; Settle makes the pixels
 * later, so a pointer from Bits() must not be kept across a Resize.
 */
#include "platform/device_context.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

uint32_t* RowOf(uint32_t* bits, int stride, int y)
{
    // The stride counts bytes, hence the byte pointer; y is widened first so that the product does
    // not overflow int.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * stride);
}

const uint32_t* RowOf(const uint32_t* bits, int stride, int y)
{
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(bits) +
                                             static_cast<ptrdiff_t>(y) * stride);
}

// Half-axis offset of an ellipse at distance d from its centre along the
// other axis: r2 * sqrt(1 - (d / r1)^2), 0 beyond the ellipse.
double EllipseOffset(double d, double r1, double r2)
{
    // A box one pixel across gives r1 = 0, where the division would be 0 / 0.
    if (r1 <= 0) return r2;
    double t = 1.0 - (d / r1) * (d / r1);
    return t > 0 ? r2 * std::sqrt(t) : 0.0;
}

}  // namespace

bool ClipBlock(int dstWidth, int dstHeight, int srcWidth, int srcHeight, int& dx, int& dy,
               int& sx, int& sy, int& w, int& h)
{
    // A negative start is moved to 0 and the shift carried to the other side, so both stay
    // aligned: d = -3, s = 0, n = 10 becomes d = 0, s = 3, n = 7. The second step only raises s,
    // so s stays valid.
    auto clipAxis = [](int dstSize, int srcSize, int& d, int& s, int& n) {
        if (s < 0) { d -= s; n += s; s = 0; }
        if (d < 0) { s -= d; n += d; d = 0; }
        n = std::min(n, std::min(dstSize - d, srcSize - s));
        return n > 0;
    };
    return clipAxis(dstWidth, srcWidth, dx, sx, w) && clipAxis(dstHeight, srcHeight, dy, sy, h);
}

void CDeviceContext::Blit(int dx, int dy, const uint32_t* src, int srcStride, int srcWidth,
                          int srcHeight, int sx, int sy, int w, int h)
{
    // Fetched once, before any worker runs, because Bits() may first have to build a window
    // surface's pixels.
    uint32_t* bits = Bits();
    if (!bits || !src) return;
    if (!ClipBlock(Width(), Height(), srcWidth, srcHeight, dx, dy, sx, sy, w, h)) return;
    const int stride = Stride();
    auto copy = [&](int first, int end) {
        for (int row = first; row < end; ++row)
            std::memcpy(RowOf(bits, stride, dy + row) + dx, RowOf(src, srcStride, sy + row) + sx,
                        static_cast<size_t>(w) * 4);
    };
    // A whole frame (8 MB of a 1920 x 1080 view) is copied by the worker
    // threads in bands of rows: copied on the caller alone, it held up every
    // frame after its bands were composed in parallel. Small blocks stay on
    // the caller.
    constexpr int kBandRows = 64;
    constexpr int64_t kSharedPixels = int64_t{1} << 18;
    // A height of 1080 makes 17 bands, the last holding rows 1024 to 1079; no two bands share a
    // destination row.
    if (int64_t{w} * h >= kSharedPixels)
        ParallelFor((h + kBandRows - 1) / kBandRows,
                    [&](int32_t i) { copy(i * kBandRows, std::min(h, (i + 1) * kBandRows)); });
    else
        copy(0, h);
    Changed(dx, dy, w, h);
}

bool CDeviceContext::Read(int sx, int sy, uint32_t* dst, int dstStride, int w, int h) const
{
    const uint32_t* bits = Bits();
    if (!bits || !dst) return false;
    int dx = 0, dy = 0;
    // This target is the source here and dst the w x h destination, so sx = -4 moves dx to 4 and
    // leaves the first four columns of dst alone. No overlap still returns true.
    if (!ClipBlock(w, h, Width(), Height(), dx, dy, sx, sy, w, h)) return true;
    for (int row = 0; row < h; ++row) {
        std::memcpy(RowOf(dst, dstStride, dy + row) + dx, RowOf(bits, Stride(), sy + row) + sx,
                    static_cast<size_t>(w) * 4);
    }
    return true;
}

void CDeviceContext::SetPixel(int x, int y, uint32_t colour)
{
    uint32_t* bits = Bits();
    if (!bits || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    RowOf(bits, Stride(), y)[x] = colour;
    Changed(x, y, 1, 1);
}

uint32_t CDeviceContext::GetPixel(int x, int y) const
{
    const uint32_t* bits = Bits();
    if (!bits || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    return RowOf(bits, Stride(), y)[x];
}

void CDeviceContext::PenLine(int x1, int y1, int x2, int y2, uint32_t colour)
{
    // Bresenham from the start point up to, not including, the end point.
    int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    // The sign and size of err decide which axis steps. From (0, 0) to (3, 1) it starts at 2 and
    // the pixels are (0, 0), (1, 0) and (2, 1). Equal end points draw nothing.
    int err = dx - dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        SetPixel(x, y, colour);
        int e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += stepX; }
        if (e2 < dx) { err += dx; y += stepY; }
    }
}

void CDeviceContext::PenEllipse(int left, int top, int right, int bottom, uint32_t colour)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return;
    // Centre and radii are measured between pixel positions, hence the - 1: a box from 0 to 5 has
    // centre 2 and radius 2, reaching columns 0 and 4.
    double cx = (left + right - 1) / 2.0, cy = (top + bottom - 1) / 2.0;
    double rx = (right - left - 1) / 2.0, ry = (bottom - top - 1) / 2.0;
    // Walk both axes so that steep and flat parts of the outline stay joined.
    for (int x = left; x < right; ++x) {
        double off = EllipseOffset(x - cx, rx, ry);
        SetPixel(x, static_cast<int>(std::lround(cy - off)), colour);
        SetPixel(x, static_cast<int>(std::lround(cy + off)), colour);
    }
    for (int y = top; y < bottom; ++y) {
        double off = EllipseOffset(y - cy, ry, rx);
        SetPixel(static_cast<int>(std::lround(cx - off)), y, colour);
        SetPixel(static_cast<int>(std::lround(cx + off)), y, colour);
    }
}

void CMemoryDC::Attach(uint32_t* bits, int width, int height, int stride)
{
    bits_ = bits;
    width_ = bits ? width : 0;
    height_ = bits ? height : 0;
    stride_ = stride;
}

void CWindowSurface::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // Only the first Resize since the pixels were made takes their size as kept; later ones can
    // only shrink it. Widths 100, 50, 80 keep 50 columns, and the other 30 become background.
    if (!pending_) {
        pending_ = true;
        keptWidth_ = width_;
        keptHeight_ = height_;
    }
    keptWidth_ = std::min(keptWidth_, width);
    keptHeight_ = std::min(keptHeight_, height);
    width_ = width;
    height_ = height;
}

void CWindowSurface::Settle() const
{
    if (!pending_) return;
    pending_ = false;
    std::vector<uint32_t> next(static_cast<size_t>(width_) * height_, background_);
    // A surface with no columns on either side keeps no rows either.
    const int keepH = keptWidth_ > 0 ? keptHeight_ : 0;
    for (int y = 0; y < keepH; ++y) {
        // New rows lie width_ pixels apart, the old ones still madeWidth_.
        std::memcpy(&next[static_cast<size_t>(y) * width_], &pixels_[static_cast<size_t>(y) * madeWidth_],
                    static_cast<size_t>(keptWidth_) * 4);
    }
    pixels_.swap(next);
    madeWidth_ = width_;
}

uint32_t* CWindowSurface::Bits()
{
    Settle();
    return pixels_.empty() ? nullptr : pixels_.data();
}

const uint32_t* CWindowSurface::Bits() const
{
    Settle();
    return pixels_.empty() ? nullptr : pixels_.data();
}

void CWindowSurface::SetBackground(uint32_t colour)
{
    // Settling first gives the pixels added by an earlier Resize the old colour.
    Settle();
    background_ = colour;
}

void CWindowSurface::Fill(uint32_t colour)
{
    Settle();
    std::fill(pixels_.begin(), pixels_.end(), colour);
    Changed(0, 0, width_, height_);
}

void CWindowSurface::Changed(int x, int y, int w, int h)
{
    if (repaint_ && w > 0 && h > 0) repaint_(x, y, w, h);
}

}  // namespace vorn
