#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/poly_fill.h"
#include "foundation/progress.h"
#include "foundation/shape.h"

namespace vorn {

// Polygon fills of a closed outline straight into a tiled image: the
// 32-bit fills paint the colour by the straight-alpha paint rules at the
// alpha as opacity, the 1-bit fill sets the bit where a pixel's coverage is
// at least one half. The options choose fractional span ends
// (`antialiasedEnds`), four sub-scanlines a row (`subSampled`) and skipping
// odd rows; their `dirty` rectangle grows by every span drawn. True when
// rows were filled; false for fewer than 3 points, an outline wholly above
// or below the image, or a scanline with 256 crossings or more, which stops
// the fill there (rows above it stay drawn). The progress hears of the rows
// done and may stop the fill between them, which is false too.
bool FillShapePolygon32(CImageTile32& image, const CShape& shape, TBpp32 colour, uint8_t alpha, TShapeFillParam& param,
                        const TProgressProc& progress = TProgressProc());
// The same with the non-zero winding rule.
bool FillShapePolygon32NonZero(CImageTile32& image, const CShape& shape, TBpp32 colour, uint8_t alpha,
                               TShapeFillParam& param, const TProgressProc& progress = TProgressProc());
// Even-odd into a 1-bit image.
bool FillShapePolygon1(CImageTile1& image, const CShape& shape, uint8_t bit, uint8_t alpha, TShapeFillParam& param,
                       const TProgressProc& progress = TProgressProc());

}  // namespace vorn
