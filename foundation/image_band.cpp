/*
 * Makes an image out of a run of rows in another image's pixel buffer.
 */
#include "foundation/image_band.h"

#include <algorithm>

namespace vorn {

CImageBand32::CImageBand32(CImage32& image, int32_t y, int32_t rows)
{
    CImage32::Free();  // the 1 x 1 pixels of the base constructor
    ClearSize();
    const int32_t first = std::clamp(y, 0, image.height);
    // On a taller image, y = -5 with 20 rows gives rows 0 to 14.
    const int32_t end = std::clamp(y + std::max(rows, 0), first, image.height);
    if (!image.pixels || end == first || !SetSize(image.width, end - first, 4.0)) return;
    pixels = image.pixels + static_cast<size_t>(first) * image.width;
}

}  // namespace vorn
