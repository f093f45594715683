/*
 * Does integer rectangle arithmetic for clipping, joining and snapping areas. Intersect, Union,
 * Inflate and AlignToGrid work out edges in 64 bits and store them through SetEdges, which holds
 * the result in range. The all-zero rectangle stands for nothing yet: Union replaces it, while
 * Inflate and AlignToGrid leave it alone.
 */
#include "foundation/rect.h"

#include <algorithm>
#include <cstdint>

#include "foundation/debug_assert.h"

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

namespace {

// A bound worked out in 64 bits, held to the 32-bit range.
int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int64_t Right(const NRECT& r)
{
    return int64_t{r.x} + r.width;
}

int64_t Bottom(const NRECT& r)
{
    return int64_t{r.y} + r.height;
}

// The rectangle from (x0, y0) to (x1, y1), its edges held to the 32-bit
// range and its size to the largest that range holds, so that its right
// and bottom edges fit 32 bits too.
void SetEdges(NRECT& r, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const int32_t left = Saturate(x0), top = Saturate(y0);
    // With left = INT32_MAX - 7 and x1 beyond the range, the width becomes 7 and the right edge
    // INT32_MAX.
    r.Set(left, top, Saturate(std::min<int64_t>(x1, INT32_MAX) - left),
          Saturate(std::min<int64_t>(y1, INT32_MAX) - top));
}

}  // namespace

bool NRECT::Contains(int32_t px, int32_t py) const
{
    return px >= x && px < Right(*this) && py >= y && py < Bottom(*this);
}

bool NRECT::ContainsRect(const NRECT& r) const
{
    return r.x >= x && r.y >= y && Right(r) <= Right(*this) && Bottom(r) <= Bottom(*this);
}

bool NRECT::OverlapsSize(int32_t w, int32_t h) const
{
    // Touching is no overlap: x = -4 with width 4 has its right edge at 0 and fails.
    return Right(*this) > 0 && Bottom(*this) > 0 && x < w && y < h;
}

void NRECT::Intersect(const NRECT& a, const NRECT& b)
{
    VORN_ASSERT(this != &a && this != &b);
    // Clearing first leaves all zeros when nothing overlaps; it would also wipe an operand that
    // was this same rectangle.
    Clear();
    const int64_t x0 = std::max(a.x, b.x), x1 = std::min(Right(a), Right(b));
    const int64_t y0 = std::max(a.y, b.y), y1 = std::min(Bottom(a), Bottom(b));
    if (x1 > x0 && y1 > y0) SetEdges(*this, x0, y0, x1, y1);
}

void NRECT::Union(const NRECT& r)
{
    // Only all zeros are skipped: a zero-sized rectangle at 5, 5 still stretches the result to
    // that position.
    if (r.IsEmpty()) return;
    if (IsEmpty()) {
        *this = r;
        return;
    }
    SetEdges(*this, std::min(x, r.x), std::min(y, r.y), std::max(Right(*this), Right(r)),
             std::max(Bottom(*this), Bottom(r)));
}

// The size of 1 includes the point's own pixel and keeps a point at 0, 0 from counting as empty.
void NRECT::AddPoint(int32_t px, int32_t py) { Union(NRECT(px, py, 1, 1)); }

void NRECT::Inflate(int32_t dx, int32_t dy)
{
    if (IsEmpty()) return;
    SetEdges(*this, int64_t{x} - dx, int64_t{y} - dy, Right(*this) + dx, Bottom(*this) + dy);
}

void NRECT::AlignToGrid(int32_t gx, int32_t gy)
{
    if (IsEmpty()) return;
    // Division cuts towards zero, so negative values are rounded on their magnitude: -5 on a grid
    // of 4 gives -8. The grid step must be above 0.
    const auto floorTo = [](int64_t v, int64_t g) { return v >= 0 ? v / g * g : -((-v + g - 1) / g * g); };
    const auto ceilTo = [&](int64_t v, int64_t g) { return -floorTo(-v, g); };
    SetEdges(*this, floorTo(x, gx), floorTo(y, gy), ceilTo(Right(*this), gx), ceilTo(Bottom(*this), gy));
}

void NRECT::Divide(int32_t n)
{
    // Each field is cut towards zero by itself, and n must not be 0.
    x /= n;
    y /= n;
    width /= n;
    height /= n;
}

void FitAspect(int boxWidth, int boxHeight, int imageWidth, int imageHeight, NRECT& out)
{
    double e = imageHeight ? static_cast<double>(imageWidth) / imageHeight : 1.0;
    double f = boxHeight ? static_cast<double>(boxWidth) / boxHeight : 1.0;
    // A box wider in proportion than the image is filled in height, otherwise in width: a 200 by
    // 100 image in a 100 by 100 box gives 100 by 50.
    if (f > e)
        out.Set(0, 0, static_cast<int32_t>(boxHeight * e), boxHeight);
    else
        out.Set(0, 0, boxWidth, e != 0 ? static_cast<int32_t>(boxWidth / e) : 0);
}

}  // namespace vorn
