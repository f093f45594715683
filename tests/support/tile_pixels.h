#pragma once
#include <vector>

#include "foundation/image_tile.h"

namespace vorn {

// Every pixel of a tiled 32-bit image, row by row, for comparing two states.
inline std::vector<TBpp32> Pixels(const CImageTile32& image)
{
    std::vector<TBpp32> v;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    return v;
}

// Whether two images of any depth, tiled or not, are the same size with the
// same pixels.
template <class TImage>
bool SamePixels(const TImage& a, const TImage& b)
{
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

}  // namespace vorn
