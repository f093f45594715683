#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image_tile.h"
#include "foundation/vector2.h"

namespace vorn {

// Corner (x, y) of the pixel lattice is the top-left corner of pixel (x, y);
// the four pixels around it are upper-left (x - 1, y - 1), upper-right
// (x, y - 1), lower-left (x - 1, y) and lower-right (x, y). Pixels outside
// the mask read 0; a pixel is a member when its bit equals the value.

// Boundary edges meeting at a corner, as a bit set.
enum TCornerEdge : uint8_t { kEdgeUp = 1, kEdgeRight = 2, kEdgeDown = 4, kEdgeLeft = 8 };

// 1 when upper-left and lower-right are members and the other two are not;
// 2 when upper-right and lower-left are and the other two are not; else 0.
int GetCornerSaddle(const CImageTile1& mask, int32_t x, int32_t y, uint8_t value);
// The edges between member and non-member pixels that end at the corner.
uint8_t GetCornerEdges(const CImageTile1& mask, int32_t x, int32_t y, uint8_t value);

// Turns the region of set bits around pixel (x, y) into its outer outline:
// corner points in canvas pixels, clockwise on screen from the top-left
// corner of the region's topmost row, closed implicitly. Places where the
// region touches itself only diagonally are filled in first (the mask is
// changed), also those the filling makes, so the walk meets no four-edge
// corner. The points are then cleaned (redundant points, unit steps,
// redundant points again, and with `smooth` gentle corners smoothed at 30
// degrees). False, with the outline untouched, when the pixel is not set.
bool TraceRegionOutline(CImageTile1& mask, int32_t x, int32_t y, std::vector<CVector2<double>>& outline,
                        bool smooth);

}  // namespace vorn
