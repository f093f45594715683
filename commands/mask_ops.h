#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/rect.h"

namespace vorn {

// Bitwise operations on every pixel p of an 8-bit tiled image with a value v.
enum TBitOp : uint8_t {
    kBitOpAnd = 0,   // p AND v
    kBitOpOr = 1,    // p OR v
    kBitOpXor = 2,   // p XOR v
    kBitOpNot = 3,   // 255 - p; v is not used
    kBitOpNone = 4,  // nothing
};

// Applies the operation to every pixel of every tile, after creating every
// absent tile as a tile of zeros; false when a tile cannot be allocated (the
// tiles before it are done).
bool ApplyBitOp(CImageTile8& image, uint8_t op, uint8_t value);

// The bounding rectangle of the pixels equal to the value (match) or
// different from it (!match), reading every pixel of the image; empty when
// there are none.
NRECT GetValueBounds(const CImageTile8& image, uint8_t value, bool match);

// True when some pixel of the image is not 0.
bool HasContent(const CImageTile8& image);

}  // namespace vorn
