#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/clip.h"
#include "foundation/pixel.h"

namespace vorn {

// The row plan of a scaled 32-bit blit, shared by the plain and the tiled
// source: the clipped rectangles turned into 16.16 positions and steps.
struct TScaledBlitPlan {
    int32_t firstRow = 0, endRow = 0;  // destination rows firstRow .. endRow - 1
    int64_t bias = 0;                  // 1/128 pixel when the descriptor asks for it
    int64_t posY = 0, stepY = 0;       // source row of the first destination row
    int32_t srcX = 0, srcWidth = 0;    // the clipped source span, truncated
    int32_t x0 = 0;                    // first destination column
    int64_t posX = 0, stepX = 0;       // bias included
    int64_t count = 0;                 // destination pixels of a row (0: nothing to draw)
    int64_t inside = 0;                // of them, those whose source lies inside the source
    int32_t edge = 0;                  // 16.16 position of the source's last pixel
};

// Clips source rectangle (sx, sy, sw, sh) and destination rectangle (dx, dy,
// dw, dh) against the two sizes; false when nothing is left.
bool PlanScaledBlit(const TBltDesc& desc, TClipSize src, TClipSize dst, double sx, double sy, double sw,
                    double sh, double dx, double dy, double dw, double dh, TScaledBlitPlan& plan);

// A part of a larger destination: the part's pixel (0, 0) is pixel (x, y)
// of a whole image of the given size. A blit planned against the whole and
// narrowed to the part gives the part exactly the pixels the whole gets, at
// any scale, as a blit clipped to the part alone need not (its first
// positions would be rounded afresh).
struct TDestWindow {
    int32_t x = 0, y = 0;
    TClipSize whole;
};

// Narrows a plan made against the whole image to the part's columns
// [x, x + width) and rebases it to the part: the rows keep their positions
// and steps, the source span shrinks to the columns the part reads. False
// when no column is left.
bool NarrowPlanColumns(TScaledBlitPlan& plan, int32_t x, int32_t width);

// Draws one destination row from the source row (both addressed from x 0).
// Rounding of the clipped extent and the bias may step up to a pixel past the
// source's edge: those last destination pixels take the edge pixel.
void BlendScaledRow(const TBltDesc& desc, const TScaledBlitPlan& plan, const TBpp32* src, TBpp32* dst);

}  // namespace vorn
