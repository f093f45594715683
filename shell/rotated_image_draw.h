#pragma once
#include <cstdint>

#include "foundation/image32.h"
#include "foundation/progress.h"

namespace vorn {

// Per-axis scale of a rotated draw; both 1 without one.
struct TDrawScale {
    double x = 1.0, y = 1.0;
};

// Draws the source turned by `angle` (radians, counter-clockwise on the
// screen) into the destination rectangle (x, y, w, h), normalised and
// clipped to the destination first. Destination pixel (px, py) samples the
// source at (cx, cy) plus ((px − DW/2)·scale.x, (py − DH/2)·scale.y) turned
// by the angle; along a row the source steps by `step`·scale.x turned, in
// 16.16 fixed point. With `highQuality` the alpha-weighted 2 × 2 mix, else
// the nearest pixel (0 outside the source). A non-zero sample is painted
// over the destination by its alpha; a zero one leaves the pixel. False when
// nothing of the rectangle remains.
bool DrawImageRotatedRect(CImage32& dst, const CImage32& src, double angle, double step, bool highQuality,
                          const TDrawScale& scale, int x, int y, int w, int h, int cx, int cy,
                          const TProgressProc& progress);
// The same over the whole destination.
bool DrawImageRotated(CImage32& dst, const CImage32& src, double angle, double step, bool highQuality,
                      const TDrawScale& scale, int cx, int cy, const TProgressProc& progress);

}  // namespace vorn
