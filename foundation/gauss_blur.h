#pragma once
#include "foundation/filter_area.h"

namespace vorn {

// The Gaussian blur of an 8-bit tiled image into another of the same size
// (they may be one image), inside the area's rectangle cut to the image.
// Separable, rows then columns, with the integer weights
// trunc(64 exp(-i^2 / (2 sigma^2))) for |i| up to trunc(3 sigma); each result
// is the weighted sum over the taps inside the rectangle divided by the sum
// of those taps' weights (integer division), so pixels outside the rectangle
// never contribute. Rows, then columns, holding only 0 are skipped and not
// written. With a mask in the area each result is mixed with the pass's
// input by the mask value, (m r + (255 - m) in) / 255. Percent progress 0..50
// for the rows and 50..100 for the columns on every 32nd line processed; the
// answers are not consulted. Sigma must be positive. False only when a
// temporary or destination tile cannot be allocated.
bool GaussBlur8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double sigma);

// The tiled Gaussian as the selection blur calls it: GaussBlur8.
inline bool GaussBlurTiled8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination,
                            double sigma)
{
    return GaussBlur8(area, source, destination, sigma);
}

}  // namespace vorn
