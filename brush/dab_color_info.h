#pragma once
#include <cstdint>

#include "foundation/pixel.h"

namespace vorn {

// Options of a colour dab on a 32-bit layer (also the 32-bit stamp, whose
// colours come from the layer).
struct TDabColorInfo {
    TBpp32 color = 0;       // dab colour 0xAARRGGBB
    uint8_t opacity = 255;  // peak opacity
    int32_t quality = 5;    // sub-samples per pixel side for rim pixels
    uint8_t antialias = 1;  // 0: a rim pixel is on at half coverage or more
    uint8_t over = 1;       // 1: paint over (straight alpha); 0: mix, keeping the pixel's alpha
    uint8_t fallOff = 0;    // opacity falls off linearly from the centre
    uint8_t dither = 0;     // opacity becomes all or nothing against the noise image
};

}  // namespace vorn
