#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/image_tile.h"

namespace vorn {

// Blits of an 8-bit coverage image into a layer image through a selection
// mask, read at the same positions as the coverage: the change at a pixel is
// weighted by both. False, changing nothing, when the coverage and selection
// images differ in size or the clip leaves nothing, and false when a target
// tile cannot be allocated (the rows before it are done). Rows are skipped where
// the coverage span holds no tile (unless the mode changes pixels under
// empty coverage) and where the selection span holds no tile. The three
// images must be different images.
// 32-bit target: PaintRow32Masked (the descriptor's paint colour by
// coverage x selection / 255).
bool BlendTile8IntoTile32Masked(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy,
                                const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w,
                                int32_t h, const CImageTile8& selection);
// 8-bit target: BlendRow8Masked.
bool BlendTileTile8Masked(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy,
                          const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w, int32_t h,
                          const CImageTile8& selection);
// 1-bit target: MaskRow8To1 (mode 2 sets, 7 clears, where coverage and
// selection are both 128 or more).
bool BlendTile8IntoTile1Masked(const TBltDesc8& desc, CImageTile1& dst, int32_t dx, int32_t dy,
                               const CImageTile8& coverage, int32_t sx, int32_t sy, int32_t w,
                               int32_t h, const CImageTile8& selection);

}  // namespace vorn
