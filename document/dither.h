#pragma once
#include <cstdint>
#include <vector>

#include "foundation/image8.h"

namespace vorn {

// The ordered-dither matrix of a layer: turns an 8-bit level at a pixel into
// ink or no ink. Styles: 0 ordered (4 x 4 Bayer), 1 horizontal lines,
// 2 vertical lines.
class CDither {
public:
    int32_t size = 0;               // side n of the square matrix
    uint8_t style = 0;
    std::vector<int32_t> matrix;    // order number of cell (x, y) at x + y * n

    CDither();

    // Sets the side; the matrix keeps its leading entries and grows with zeros.
    void SetSize(int n);
    void SetValue(int x, int y, int value);
    // Styles 0..2 write their 4 x 4 table; any other value is only stored.
    void SetStyle(int newStyle);
    // True when the threshold of the cell under (x, y), order x n x n capped at
    // 255, lies below the level. x and y are pixel positions, 0 or greater.
    bool IsSet(int x, int y, int level) const;
};

// The program's one noise image: 512 x 512 random bytes that dab kernels read
// as thresholds when dithering. Empty until the first FillNoiseImage.
constexpr int kNoiseSide = 512;
CImage8& NoiseImage();
// Seeds the program's generator from the millisecond clock and refills the
// noise, row by row, with the low 8 bits of each next value.
void FillNoiseImage();
// The noise byte at (x & 511, y & 511): the pattern repeats every 512 pixels
// and negative positions wrap too. 0 while the noise was never filled.
uint8_t GetNoiseValue(int x, int y);

}  // namespace vorn
