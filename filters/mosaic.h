#pragma once
#include <cstdint>

#include "filters/filter_apply.h"
#include "foundation/filter_area.h"
#include "foundation/image_tile.h"

namespace vorn {

// How a selection cuts the mosaic: each pixel by its own amount (along the
// outline), or whole cells, those whose mean amount is at least 1.
enum TMosaicMask : int32_t { kMosaicByPixel, kMosaicByCell };

// Blocks of one colour: cells of width x height on a grid from the image's
// origin, covering the target (whole cells are written even where they reach
// past its right or bottom edge); each cell takes the mean of its pixels
// inside the source, the 32-bit colour weighted by alpha and the alpha the
// plain mean. Cell sizes are kept to 1..the image's size.
struct TMosaicParam {
    int32_t cellWidth = 1;
    int32_t cellHeight = 1;
    TMosaicMask mask = kMosaicByCell;
};

// The mosaic of the source into the destination. Progress by cell rows
// (throttled); a cancel stops it. False on a cancel or when a tile cannot be
// allocated. Source and destination are two images of one size.
bool FilterMosaic32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                    const TMosaicParam& param);
bool FilterMosaic8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination,
                   const TMosaicParam& param);

// The rectangle the mosaic writes for a target: the whole cells covering it,
// from the cell holding its top left corner (cut to the image's origin) to
// their ends past its right and bottom edges. Empty for an empty target.
NRECT MosaicReach(const NRECT& target, const TMosaicParam& param);

// The kernels of the mosaic dialog: each filters the image in place, reading
// a copy of it, on 32-bit and 8-bit layers; their reach is MosaicReach.
TFilterKernels MosaicKernels(const TMosaicParam& param);

}  // namespace vorn
