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
// number of crossings are filled. Without memory for the rows of
// sub-samples the mask stays unchanged and a tile shortage is counted
// (TileShortageCount), as for a tile the writers skip.
int RasterizeShapeMask(CImageTile8& mask, const CShape& outline, uint8_t value, uint8_t opacity,
                       TShapeFillParam* param);
// The same with the non-zero winding rule.
int RasterizeShapeMaskNonZero(CImageTile8& mask, const CShape& outline, uint8_t value,
                              uint8_t opacity, TShapeFillParam* param);
// A frame's ring (CShape2::SetFrameBorder: outline 0 the inner edge,
// outline 1 the frame's own outline) by the ring rule (RingSpans): nothing
// outside the frame's outline is filled however wide the ring; an inner
// edge of fewer than 3 points leaves no hole. 0, with the mask unchanged,
// for a list of other than two outlines, a frame's outline of fewer than 3
// points, or one wholly above or below the mask; else 1.
int RasterizeFrameRingMask(CImageTile8& mask, const CShape2& ring, uint8_t value, uint8_t opacity,
                           TShapeFillParam* param);

}  // namespace vorn
