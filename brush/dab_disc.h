#pragma once
#include <cstdint>

#include "brush/dab_color_info.h"
#include "brush/dab_geometry.h"
#include "brush/dab_mask_info.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"

namespace vorn {

// The disc kernels: one dab of real-valued centre (cx, cy) and radius R in
// layer pixels, limited by the selection. Each returns false when R is not
// in (0, 250] or the disc misses the image, and works a row at a time
// through the target's row buffer, creating tiles only for non-zero rows.
//
// Per pixel, in this order: the opacity; the fall-off; the selection (0
// skips, else ((a + 1) s) >> 8); the rim coverage (without antialias a rim
// pixel is skipped below half coverage and full at or above); the dither
// (skipped when a is below the noise, else 255); the write.

// Into an 8-bit coverage mask or layer: the larger of mask and a in maximum
// mode, else ((a + 1) value + (255 - a) mask) >> 8.
bool DrawCoverageDisc(CImageTile8& target, const TDabSelection& sel, double cx, double cy, double R,
                      const TDabMaskInfo& info);

// Into a 32-bit layer: painted over the pixel (straight alpha) or, without
// `over`, mixed in keeping the pixel's alpha.
bool DrawColorDisc(CImageTile32& target, const TDabSelection& sel, double cx, double cy, double R,
                   const TDabColorInfo& info);

// Into a plain 32-bit image (a window buffer, a swatch): the colour disc
// without selection; false also when no row buffer can be had.
bool DrawDot32(CImage32& image, double cx, double cy, double R, const TDabColorInfo& info);

// Into a 1-bit layer: the ink bit (info.value bit 0) where the selection is
// 128 or more, full pixels and rim pixels of more than half coverage; the
// opacity matters only through the dither.
bool DrawDisc1(CImageTile1& target, const TDabSelection& sel, double cx, double cy, double R, const TDabMaskInfo& info);

// The hard 1-bit disc by spans, without supersampling or selection.
bool DrawDisc1Fast(CImageTile1& target, double cx, double cy, double R, const TDabMaskInfo& info);

}  // namespace vorn
