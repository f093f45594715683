#pragma once
#include <cstdint>

#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"
#include "foundation/progress.h"

namespace vorn {

// The turns and flips of a whole image or canvas, by operation code.
enum TTurnOp : int {
    kTurnRight = 0,       // quarter turn clockwise
    kTurnLeft = 1,        // quarter turn anticlockwise
    kTurnMirror = 2,      // left-right
    kTurnUpsideDown = 3,  // top-bottom
    kTurnHalf = 4,        // half turn
};

bool IsQuarterTurn(int op);
bool IsTurnOp(int op);

// Where pixel (x, y) of a width × height image goes under the operation
// (any other op leaves it in place).
void MapTurn(int op, int32_t width, int32_t height, int32_t x, int32_t y, int32_t& nx, int32_t& ny);

// Turns or flips the image in place; quarter turns swap its width and
// height. Tiled images move only their present tiles' pixels and create
// tiles only for non-zero pixels, so empty areas stay absent; progress is
// reported per row of source tiles. Plain images report progress per row.
// An unknown op changes nothing. False when memory ran out; the image is
// then as it was (a plain image given a quarter turn keeps its pixels only
// if memory for its old size is found again).
bool TransformImage(CImageTile32& image, int op, const TProgressProc& progress = {});
bool TransformImage(CImageTile8& image, int op, const TProgressProc& progress = {});
bool TransformImage(CImageTile1& image, int op, const TProgressProc& progress = {});
bool TransformImage(CImage32& image, int op, const TProgressProc& progress = {});
bool TransformImage(CImage8& image, int op, const TProgressProc& progress = {});

// Reverse the rows (mirror) or the columns (flip) of a rectangle of a plain
// image, clipped to it; false when nothing of it lies on the image.
bool MirrorRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress = {});
bool MirrorRect(CImage8& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress = {});
bool FlipRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress = {});
bool FlipRect(CImage8& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress = {});

}  // namespace vorn
