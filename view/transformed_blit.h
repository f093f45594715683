#pragma once
#include "foundation/image32.h"
#include "foundation/image_tile.h"

namespace vorn {

// How a turned, scaled quad is painted.
struct TQuadDesc {
    TBpp32 colour = 0xFF000000;  // paint colour of 8-bit and 1-bit sources
    uint8_t opacity = 255;
    bool smooth = false;         // bilinear sampling (nearest for 1-bit)
};

// Draws a whole tiled image as a quad centred at (cx, cy) of the target,
// scaled by (sx, sy) and turned by `angle` (x' = x cos a − y sin a,
// y' = x sin a + y cos a). Rows are crossed at their centres and sampled in
// 16.16 fixed point from the centre of the first whole pixel of each span.
// 32-bit sources paint their colour at the opacity, 8-bit ones the colour
// with the sampled coverage as alpha, 1-bit ones the colour where ink is.
void DrawTransformed32(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                       const CImageTile32& source, const TQuadDesc& desc);
void DrawTransformed8(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                      const CImageTile8& source, const TQuadDesc& desc);
void DrawTransformed1(CImage32& target, int cx, int cy, double angle, double sx, double sy,
                      const CImageTile1& source, const TQuadDesc& desc);

}  // namespace vorn
