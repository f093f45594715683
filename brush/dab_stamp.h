#pragma once
#include <cstdint>

#include "brush/dab_color_info.h"
#include "brush/dab_geometry.h"
#include "brush/dab_mask_info.h"
#include "foundation/image_tile.h"

namespace vorn {

// The stamp kernels copy a disc of a layer onto the same layer from a pixel
// offset (dx, dy): the source of pixel (px, py) is ((px + dx) mod width,
// (py + dy) mod height), wrapping on both sides. A pixel is full only when
// all four corners are inside, as for the discs. Per pixel: the
// fall-off, the dither, the rim coverage w (or w = a), the selection
// (w x s / 255, 0 included), then the source painted with weight w x a / 255,
// so the opacity counts twice. They write single pixels. False when R is not
// in (0, 250] or the disc misses the layer.

// Over (straight alpha, creating tiles) or, without `over`, mixed keeping
// alpha into present tiles only.
bool DrawStampDisc32(CImageTile32& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                     int32_t dy, const TDabColorInfo& info);
// The source value blended in; a tile is created only for a non-zero value.
bool DrawStampDisc8(CImageTile8& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                    int32_t dy, const TDabMaskInfo& info);
// The source bit written where the weight is 128 or more.
bool DrawStampDisc1(CImageTile1& layer, const TDabSelection& sel, double cx, double cy, double R, int32_t dx,
                    int32_t dy, const TDabMaskInfo& info);

}  // namespace vorn
