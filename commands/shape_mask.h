#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/poly_fill.h"
#include "foundation/poly_sides.h"

namespace vorn {

class CShape;
class CShape2;

// Scan conversion of outlines into an 8-bit coverage mask of the canvas
// (document coordinates): the value is mixed into each covered pixel with
// the coverage times the opacity as weight; nothing else of the mask
// changes. The parameter record says whether span ends get fractional
// coverage (`antialiasedEnds`), whether each row is sampled on four
// sub-scanlines (`subSampled`) and whether odd rows are skipped; its `dirty`
// rectangle grows by the spans drawn. A null record draws plain spans.
//
// Even-odd rule. 0, with the mask unchanged, when the outline has fewer than
// 3 points or lies wholly above or below the mask; else 1. Rows with any
// number of crossings are filled.
int RasterizeShapeMask(CImageTile8& mask, const CShape& outline, uint8_t value, uint8_t opacity,
                       TShapeFillParam* param);
// The same with the non-zero winding rule.
int RasterizeShapeMaskNonZero(CImageTile8& mask, const CShape& outline, uint8_t value,
                              uint8_t opacity, TShapeFillParam* param);
// Every outline of the list with at least 3 points, together, even-odd
// (two nested outlines fill the ring between them). Always 1.
int RasterizeShapeListMask(CImageTile8& mask, const CShape2& outlines, uint8_t value,
                           uint8_t opacity, TShapeFillParam* param);

}  // namespace vorn
