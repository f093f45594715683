#pragma once
#include <cstdint>

namespace vorn {

// An integer rectangle. The right edge x + width and the bottom edge
// y + height lie outside. Empty means all four fields are zero and nothing
// else; every operation that yields nothing yields the all-zero rectangle.
// The operations work the edges out in 64 bits, so no position or size
// overflows; a result that reaches past the 32-bit range is held inside it,
// its right and bottom edges included.
struct NRECT {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    NRECT() = default;
    NRECT(int32_t x_, int32_t y_, int32_t w, int32_t h) : x(x_), y(y_), width(w), height(h) {}

    void Set(int32_t x_, int32_t y_, int32_t w, int32_t h);
    void Clear();
    bool IsEmpty() const;
    bool IsFullSize(int32_t w, int32_t h) const;
    bool Contains(int32_t px, int32_t py) const;
    bool ContainsRect(const NRECT& r) const;
    bool OverlapsSize(int32_t w, int32_t h) const;
    // Sets this rectangle to the intersection of a and b (all zero when they
    // do not overlap by at least one pixel). The result must be separate from
    // both (asserted in debug builds).
    void Intersect(const NRECT& a, const NRECT& b);
    void Union(const NRECT& r);
    void AddPoint(int32_t px, int32_t py);
    void Inflate(int32_t dx, int32_t dy);
    // Grows the rectangle outward to whole cells of a grid anchored at 0, 0.
    void AlignToGrid(int32_t gx, int32_t gy);
    void AlignToGrid(int32_t g) { AlignToGrid(g, g); }
    void Divide(int32_t n);

    bool operator==(const NRECT& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const NRECT& o) const { return !(*this == o); }
};

// The largest rectangle of the image's aspect that fits the box, at 0, 0.
void FitAspect(int boxWidth, int boxHeight, int imageWidth, int imageHeight, NRECT& out);

}  // namespace vorn
