#pragma once
#include <cstdint>

#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// How a rotated blit maps the destination onto the source: destination pixel
// (x, y) samples the source at the centre plus ((x − W/2)·f1, (y − H/2)·f2)
// turned by the angle (radians), W × H being the destination's size. The
// factors mirror an axis when negative (the view passes ±1).
struct TRotation {
    double angle = 0;
    bool bilinear = false;
    double f1 = 1, f2 = 1;
    double cx = 0, cy = 0;  // the source position under the destination's centre
};

// The rotated blits fill the destination rectangle (normalised and clipped to
// the destination first; nothing when nothing remains, with false) from the
// turned source. Source positions step in 16.16 fixed point along each row,
// from the destination's column 0 whatever the rectangle, so that a
// rectangle gets exactly the pixels a blit of the whole destination gives it.
// Tiled members write only non-zero samples, so empty areas stay without
// tiles: 32-bit paints at full opacity (nearest or alpha-weighted bilinear),
// 8-bit mixes at full opacity (nearest or bilinear), 1-bit sets bits
// (always nearest). Progress is reported per row of the rectangle.
bool DrawRotated32(CImageTile32& dst, const CImageTile32& src, const TRotation& r, NRECT rect,
                   const TProgressProc& progress);
bool DrawRotated8(CImageTile8& dst, const CImageTile8& src, const TRotation& r, NRECT rect,
                  const TProgressProc& progress);
bool DrawRotated1(CImageTile1& dst, const CImageTile1& src, const TRotation& r, NRECT rect,
                  const TProgressProc& progress);

// The view's form over plain images: nearest copies the source pixel with its
// alpha; bilinear mixes the 2 × 2 colours of blocks lying wholly on the source
// and stores them opaque. Every sampled position is stored, zeros included;
// positions without a sample leave the destination as it was.
bool DrawRotated(CImage32& dst, const CImage32& src, const TRotation& r, NRECT rect);

}  // namespace vorn
