#pragma once
// The common frame of the plain-image blits: clip the rectangles, then run a
// row operation on each source and destination row pair.
#include <cstdint>

#include "foundation/clip.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {

inline uint8_t* RowOf(const CImage1& image, int32_t y) { return image.GetRowAddress(y); }
inline uint8_t* RowOf(const CImage8& image, int32_t y) { return image.GetPixelAddress(0, y); }
inline TBpp32* RowOf(const CImage32& image, int32_t y) { return image.GetPixelAddress(0, y); }

// Clips source rectangle (sx, sy, w, h) drawn at (dx, dy) and calls
// rowOp(source row, source x, destination row, destination x, width) for
// every row; false when nothing is left or either image has no pixels.
template <class Dst, class Src, class RowOp>
bool BlitRows(Dst& dst, int32_t dx, int32_t dy, const Src& src, int32_t sx, int32_t sy, int32_t w, int32_t h,
              RowOp rowOp)
{
    TBlitRect r{sx, sy, w, h, dx, dy};
    if (!RowOf(dst, 0) || !RowOf(src, 0) || !ClipBlitRects(src.Size(), dst.Size(), r)) return false;
    for (int32_t k = 0; k < r.height; ++k) rowOp(RowOf(src, r.sy + k), r.sx, RowOf(dst, r.dy + k), r.dx, r.width);
    return true;
}

}  // namespace vorn
