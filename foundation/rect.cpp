#include "foundation/rect.h"

#include <algorithm>

#include "foundation/debug_assert.h"
#include "foundation/numeric.h"

namespace vorn {

void NRECT::Set(int32_t x_, int32_t y_, int32_t w, int32_t h)
{
    x = x_;
    y = y_;
    width = w;
    height = h;
}

void NRECT::Clear() { Set(0, 0, 0, 0); }

bool NRECT::IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }

bool NRECT::IsFullSize(int32_t w, int32_t h) const
{
    return x == 0 && y == 0 && width == w && height == h;
}

bool NRECT::Contains(int32_t px, int32_t py) const
{
    return px >= x && px < x + width && py >= y && py < y + height;
}

bool NRECT::ContainsRect(const NRECT& r) const
{
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
}

bool NRECT::OverlapsSize(int32_t w, int32_t h) const
{
    return x + width > 0 && y + height > 0 && x < w && y < h;
}

void NRECT::Intersect(const NRECT& a, const NRECT& b)
{
    VORN_ASSERT(this != &a && this != &b);
    Clear();
    int32_t x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.width, b.x + b.width);
    int32_t y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 > x0 && y1 > y0) Set(x0, y0, x1 - x0, y1 - y0);
}

void NRECT::Union(const NRECT& r)
{
    if (r.IsEmpty()) return;
    if (IsEmpty()) {
        *this = r;
        return;
    }
    if (r.x < x) {
        width += x - r.x;
        x = r.x;
    }
    if (r.y < y) {
        height += y - r.y;
        y = r.y;
    }
    if (r.x + r.width > x + width) width = r.x + r.width - x;
    if (r.y + r.height > y + height) height = r.y + r.height - y;
}

void NRECT::AddPoint(int32_t px, int32_t py) { Union(NRECT(px, py, 1, 1)); }

void NRECT::Inflate(int32_t dx, int32_t dy)
{
    if (IsEmpty()) return;
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

void NRECT::AlignToGrid(int32_t gx, int32_t gy)
{
    if (IsEmpty()) return;
    int32_t x0 = x, y0 = y;
    x = FloorToMultiple(x0, gx);
    y = FloorToMultiple(y0, gy);
    width = CeilToMultiple(width + (x0 - x), gx);
    height = CeilToMultiple(height + (y0 - y), gy);
}

void NRECT::Divide(int32_t n)
{
    x /= n;
    y /= n;
    width /= n;
    height /= n;
}

void FitAspect(int boxWidth, int boxHeight, int imageWidth, int imageHeight, NRECT& out)
{
    double e = imageHeight ? static_cast<double>(imageWidth) / imageHeight : 1.0;
    double f = boxHeight ? static_cast<double>(boxWidth) / boxHeight : 1.0;
    if (f > e)
        out.Set(0, 0, static_cast<int32_t>(boxHeight * e), boxHeight);
    else
        out.Set(0, 0, boxWidth, e != 0 ? static_cast<int32_t>(boxWidth / e) : 0);
}

}  // namespace vorn
