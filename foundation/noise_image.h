#pragma once
#include <cstdint>

#include "foundation/image8.h"

namespace vorn {

// The program's one noise image: 512 x 512 random bytes that dab kernels and
// dithered fills read as thresholds. Empty until the first FillNoiseImage.
constexpr int kNoiseSide = 512;
CImage8& NoiseImage();
// Seeds the program's generator from the millisecond clock and refills the
// noise, row by row, with the low 8 bits of each next value.
void FillNoiseImage();
// The noise byte at (x & 511, y & 511): the pattern repeats every 512 pixels
// and negative positions wrap too. 0 while the noise was never filled.
uint8_t GetNoiseValue(int x, int y);

}  // namespace vorn
