#pragma once
#include <cstdint>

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
// for the rows and 50..100 for the columns on every 32nd line processed; a
// cancel answer stops the blur. A sigma that is not above 0 leaves the
// destination as it was; a large one reaches no farther than the image.
// False when a temporary or destination tile cannot be allocated or the
// progress was cancelled, with the destination partly written.
bool GaussBlur8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double sigma);
// The same over 32-bit pixels: the alpha is the weighted mean of the alphas
// and the colour the alpha-weighted mean of the colours, so transparent
// pixels lend no colour (a result of alpha 0 is 0). The results are those of
// exact (64-bit) sums, whatever the processor level or thread count.
bool GaussBlur32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination, double sigma);

// How far the blur's taps reach from a pixel, trunc(3 sigma), at most
// `limit`; 0 for a sigma that is not above 0.
int32_t GaussTapReach(double sigma, int32_t limit);

// The tiled Gaussian as the selection blur calls it: GaussBlur8.
inline bool GaussBlurTiled8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination,
                            double sigma)
{
    return GaussBlur8(area, source, destination, sigma);
}

}  // namespace vorn
