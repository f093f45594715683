#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// Where a filter kernel works: the target rectangle in the image's
// coordinates, an optional selection mask that weighs each result against
// the kernel's input (read at the image position plus the mask offset), and
// an optional progress callback.
struct TFilterArea {
    TProgressProc progress;
    NRECT rect;
    const CImageTile8* mask = nullptr;
    int32_t maskOffsetX = 0;
    int32_t maskOffsetY = 0;
};

// The selection amount of image pixel (x, y): the mask read through the
// offset, 0 outside it or where it has no tile; 255 without a mask.
inline uint8_t MaskAmount(const TFilterArea& area, int32_t x, int32_t y)
{
    return area.mask ? area.mask->GetPixel(x + area.maskOffsetX, y + area.maskOffsetY) : 255;
}

// A kernel's result weighed against its input by the amount m, channel by
// channel: (m result + (255 - m) input) / 255.
inline uint8_t MixByAmount(uint8_t result, uint8_t input, uint8_t m)
{
    if (m == 255) return result;
    return static_cast<uint8_t>((m * result + (255 - m) * input) / 255);
}
inline TBpp32 MixByAmount(TBpp32 result, TBpp32 input, uint8_t m)
{
    if (m == 255) return result;
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t r = (result >> shift) & 255, in = (input >> shift) & 255;
        mixed |= ((m * r + (255 - m) * in) / 255) << shift;
    }
    return mixed;
}

}  // namespace vorn
