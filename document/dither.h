#pragma once
#include <cstdint>
#include <vector>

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

}  // namespace vorn
