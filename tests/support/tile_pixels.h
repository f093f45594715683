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

}  // namespace vorn
