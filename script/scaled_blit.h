#pragma once
#include "foundation/blit_desc.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// The rectangle (sx, sy, sw, sh) of the source stretched over the rectangle
// (dx, dy, dw, dh) of the destination through the descriptor, in 16.16 fixed
// point from the clipped rectangles (source positions offset by 1/128 pixel
// with the descriptor's scale bias). Rows whose source row has no tile are
// skipped unless the mode changes the destination where the source is
// empty. The two images must differ. The progress hears of the rows done
// and may stop the blit between them. False when a tile cannot be
// allocated.
bool BlendTileScaled32(CImageTile32& dst, const TBltDesc& desc, double dx, double dy, double dw, double dh,
                       const CImageTile32& src, double sx, double sy, double sw, double sh,
                       const TProgressProc& progress);
bool BlendTileScaled8(CImageTile8& dst, const TBltDesc8& desc, double dx, double dy, double dw, double dh,
                      const CImageTile8& src, double sx, double sy, double sw, double sh,
                      const TProgressProc& progress);

}  // namespace vorn
