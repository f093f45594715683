#pragma once
#include <cstdint>

namespace vorn {

// Options of a coverage dab, of the 8-bit and 1-bit stamps and of every
// 1-bit dab.
struct TDabMaskInfo {
    uint8_t value = 0;        // value the dab blends towards; bit 0 is the ink bit of 1-bit dabs
    uint8_t opacity = 255;    // peak opacity
    uint8_t maximumMode = 0;  // 1: keep the larger of the mask value and the dab coverage
    int32_t quality = 5;      // sub-samples per pixel side for rim pixels
    uint8_t antialias = 1;    // 0: a rim pixel is on at half coverage or more
    uint8_t fallOff = 0;      // opacity falls off linearly from the centre
    uint8_t dither = 0;       // opacity becomes all or nothing against the noise image
};

}  // namespace vorn
