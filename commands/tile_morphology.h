#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// Grow and shrink of a tiled image by a square window of (2r + 1) x (2r + 1)
// pixels: growing gives every pixel the largest value inside its window,
// shrinking the smallest, with positions outside the image counting as 0 (a
// shape touching the border shrinks away from it too). Soft 8-bit values
// move as values; 1-bit images grow and shrink their set bits. A radius
// beyond the image's larger side is cut to it (the result is the same).
// Two separable passes, rows then columns; percent progress 0..50 and
// 50..100 once per 128 rows or columns, and a false answer cancels.
//
// The Into forms fill `result` (resized, emptied) and leave the source
// alone; the in-place forms change the image only once the work is done.
// False when cancelled or out of memory: the image is then unchanged.
bool GrowInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress);
bool ShrinkInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress);
bool GrowInto(const CImageTile1& source, CImageTile1& result, int32_t radius, const TProgressProc& progress);
bool ShrinkInto(const CImageTile1& source, CImageTile1& result, int32_t radius, const TProgressProc& progress);
bool Grow(CImageTile8& image, int32_t radius, const TProgressProc& progress);
bool Shrink(CImageTile8& image, int32_t radius, const TProgressProc& progress);
// `progress` (none goes on) for one of the above, setting `cancelled` once
// it answers false: a false result without it means memory ran out.
TProgressProc WatchCancel(const TProgressProc& progress, bool& cancelled);

// Gives `image` the tiles of `other` and `other` the tiles of `image`; both
// must have the same size.
template <class TTiled>
void SwapTiles(TTiled& image, TTiled& other)
{
    VORN_ASSERT(image.width == other.width && image.height == other.height);
    image.tiles.swap(other.tiles);
}

}  // namespace vorn
