#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// Applies the pixel operation (kPixelOpAnd .. kPixelOpNot; other values
// change nothing) to every pixel of every tile, after creating every absent
// tile as a tile of zeros; false when a tile cannot be allocated (the tiles
// before it are done).
bool ApplyPixelOp(CImageTile8& image, int op, uint8_t value);

// The bounding rectangle of the pixels equal to the value (match) or
// different from it (!match), reading every pixel of the image; empty when
// there are none.
NRECT GetValueBounds(const CImageTile8& image, uint8_t value, bool match);

// True when some pixel of the image is not 0.
bool HasContent(const CImageTile8& image);

}  // namespace vorn
