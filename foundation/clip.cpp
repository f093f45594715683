#include "foundation/clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/numeric.h"

namespace vorn {

namespace {

// One axis of an unscaled blit, in 64 bits so that far-off positions cannot
// overflow: the span is cut to the source's end, then a negative source or
// destination start moves both starts up and shortens it, and finally it is
// cut to the destination's end. The caller tests for a miss first.
void ClipBlitAxis(int64_t srcSize, int64_t dstSize, int64_t& s, int64_t& n, int64_t& d)
{
    if (s + n >= srcSize) n = srcSize - s;
    if (s < 0) {
        d -= s;
        n += s;
        s = 0;
    }
    if (d < 0) {
        s -= d;
        n += d;
        d = 0;
    }
    if (d + n > dstSize) n = dstSize - d;
}

// One axis of a scaled blit: source start s, extent sn; destination start d,
// extent dn; k source units per destination unit.
void ClipScaledAxis(double srcSize, double dstSize, double k, double& s, double& sn, double& d, double& dn)
{
    if (s < 0) {
        double shift = -s / k;
        d += shift;
        dn -= shift;
        s = 0;
    }
    if (d < 0) {
        s -= k * d;
        sn += k * d;
        dn += d;
        d = 0;
    }
    if (d + dn > dstSize) dn = dstSize - d;
    if (k * dn + s > srcSize) dn -= (k * dn + s - srcSize) / k;
    dn = std::ceil(dn);
}

// Moves the ends of a line that lie before 0 or past `limit` on the major
// axis onto it; the minor coordinate follows the slope.
void ClipLineMajor(double& a0, double& b0, double& a1, double& b1, double slope, double limit)
{
    for (auto end : {std::make_pair(&a0, &b0), std::make_pair(&a1, &b1)}) {
        double& a = *end.first;
        double& b = *end.second;
        if (a < 0) {
            b += slope * (0 - a);
            a = 0;
        } else if (a > limit) {
            b += slope * (limit - a);
            a = limit;
        }
    }
}

}  // namespace

bool ClipBlitRects(TClipSize src, TClipSize dst, TBlitRect& r)
{
    int64_t sx = r.sx, sy = r.sy, w = r.width, h = r.height, dx = r.dx, dy = r.dy;
    if (dx + w <= 0 || dy + h <= 0 || dx >= dst.width || dy >= dst.height) return false;
    if (sx >= src.width || sy >= src.height || sx + w < 0 || sy + h < 0) return false;
    ClipBlitAxis(src.width, dst.width, sx, w, dx);
    ClipBlitAxis(src.height, dst.height, sy, h, dy);
    if (w <= 0 || h <= 0) return false;
    r.sx = static_cast<int32_t>(sx);
    r.sy = static_cast<int32_t>(sy);
    r.width = static_cast<int32_t>(w);
    r.height = static_cast<int32_t>(h);
    r.dx = static_cast<int32_t>(dx);
    r.dy = static_cast<int32_t>(dy);
    return true;
}

bool ClipScaledBlitRects(TClipSize src, TClipSize dst, TScaledBlitRect& r)
{
    if (!(r.dw > 0) || !(r.dh > 0)) return false;
    // A source without extent draws nothing (and would give a zero ratio).
    if (!(r.sw > 0) || !(r.sh > 0)) return false;
    const double kx = r.sw / r.dw, ky = r.sh / r.dh;
    ClipScaledAxis(src.width, dst.width, kx, r.sx, r.sw, r.dx, r.dw);
    ClipScaledAxis(src.height, dst.height, ky, r.sy, r.sh, r.dy, r.dh);
    if (!(r.dw + r.dx > 0 && r.dh + r.dy > 0 && r.dx < dst.width && r.dy < dst.height && r.dw > 0 &&
          r.dh > 0 && r.sw > 0 && r.sh > 0))
        return false;
    r.ratioX = kx;
    r.ratioY = ky;
    r.sx = std::max(0.0, r.sx - kx * FractionalPart(r.dx));
    r.sy = std::max(0.0, r.sy - ky * FractionalPart(r.dy));
    return true;
}

bool ClipRectToSize(TClipSize size, NRECT& r)
{
    int64_t x = r.x, y = r.y, w = r.width, h = r.height;
    if (w <= 0 || h <= 0 || x >= size.width || y >= size.height || x + w <= 0 || y + h <= 0) return false;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (x + w > size.width) w = size.width - x;
    if (y + h > size.height) h = size.height - y;
    r.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h));
    return true;
}

bool ClipLineToSize(double& x0, double& y0, double& x1, double& y1, double& dxPerY, double& dyPerX,
                    double width, double height, bool& xMajor)
{
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > width && x1 > width) ||
        (y0 > height && y1 > height))
        return false;
    dyPerX = x1 != x0 ? (y1 - y0) / (x1 - x0) : 0;
    dxPerY = y1 != y0 ? (x1 - x0) / (y1 - y0) : 0;
    xMajor = std::fabs(x0 - x1) > std::fabs(y0 - y1);
    if (xMajor) {
        ClipLineMajor(x0, y0, x1, y1, dyPerX, width);
        if (y0 < 0 && y1 < 0) return false;
        return y0 < height || y1 < height;
    }
    ClipLineMajor(y0, x0, y1, x1, dxPerY, height);
    if (x0 < 0 && x1 < 0) return false;
    return x0 < width || x1 < width;
}

}  // namespace vorn
