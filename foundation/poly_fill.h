#pragma once
#include <cstdint>
#include <vector>

#include "foundation/pixel.h"
#include "foundation/poly_sides.h"
#include "foundation/rect.h"
#include "foundation/vector2.h"

namespace vorn {

class CColourSource;
class CImage8;
class CImage32;
class CShape;
class CShape2;

// Options of a polygon fill.
struct TShapeFillParam {
    bool antialiasedEnds = false;  // fractional coverage at span ends
    bool subSampled = false;       // four sub-rows per row
    bool everyOtherRow = false;    // odd rows are skipped
    const CColourSource* filler = nullptr;  // null paints the solid colour
    NRECT dirty;                   // grown to include every painted span
};

// Fill one closed outline by the even-odd or the non-zero winding rule. 1
// when the fill ran, 0 when there was nothing to fill (fewer than 3 points,
// or the outline misses the rows of the image).
int FillShapeSpans32(CImage32& image, const CShape& shape, TBpp32 colour, uint8_t opacity,
                     TShapeFillParam& param);
int FillShapeSpansNonZero32(CImage32& image, const CShape& shape, TBpp32 colour,
                            uint8_t opacity, TShapeFillParam& param);
// Fill a frame's ring (CShape2::SetFrameBorder: outline 0 the inner edge,
// outline 1 the frame's own outline) by the ring rule (RingSpans), so that
// nothing outside the frame's outline is filled however wide the ring; an
// inner edge of fewer than 3 points leaves no hole. 0, with nothing
// filled, for a list of other than two outlines, a frame's outline of
// fewer than 3 points, or one that misses the rows of the image.
int FillFrameRingSpans32(CImage32& image, const CShape2& ring, TBpp32 colour, uint8_t opacity,
                         TShapeFillParam& param);

// Band drivers over a prepared side list, rows first..last.
int FillPolySides32(CImage32& image, const CPolySides& sides, TBpp32 colour, uint8_t opacity,
                    TShapeFillParam& param, int first, int last);
int FillPolySidesNonZero32(CImage32& image, const CPolySides& sides, TBpp32 colour,
                           uint8_t opacity, TShapeFillParam& param, int first, int last);

// One row from the sides of its band; `work` is a cleared 8-bit image as
// wide as the target and 4 rows high, left cleared.
void FillScanlineEvenOdd32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                           uint8_t opacity, TShapeFillParam& param, const CPolySides& band);
void FillScanlineEvenOddAntialiased32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                                      uint8_t opacity, TShapeFillParam& param,
                                      const CPolySides& band);
void FillScanlineNonZero32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                           uint8_t opacity, TShapeFillParam& param, const CPolySides& band);
void FillScanlineNonZeroAntialiased32(CImage32& image, CImage8& work, int y, TBpp32 colour,
                                      uint8_t opacity, TShapeFillParam& param,
                                      const CPolySides& band);

// The fill style laid over pixels x1..x2 of row y at the opacity; false
// when the span misses the image.
bool FillSpanFiller32(CImage32& image, int x1, int x2, int y, const CColourSource& filler,
                      uint8_t opacity);
bool FillSpanFillerAntialiased32(CImage32& image, double xa, double xb, int y,
                                 const CColourSource& filler, uint8_t opacity);

// Even-odd test of the integer point against the outline.
bool IsPointInShape(const CShape& shape, int x, int y);

}  // namespace vorn
