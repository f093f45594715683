#pragma once
#include <cstdint>

namespace vorn {

// Four unsigned 16-bit lanes in pixel byte order B, G, R, A: a 32-bit pixel
// whose bytes are widened to 16 bits lines up with one such entry.
inline uint64_t MakeLanes(uint16_t b, uint16_t g, uint16_t r, uint16_t a)
{
    return uint64_t(b) | uint64_t(g) << 16 | uint64_t(r) << 32 | uint64_t(a) << 48;
}

// The program-wide blend lookup tables, built once during static
// initialisation and read-only afterwards. The lane tables leave the alpha
// lane 0.
class CBltTable {
public:
    uint64_t* q15Weights;    // [i] = 128·i, [256 + i] = 128·(255 − i)
    uint64_t* mixWeights;    // [i] = i + 1, [256 + i] = 255 − i
    uint64_t* plainWeights;  // [i] = i, [256 + i] = 255 − i
    uint8_t* mulTable;       // [a·256 + b] = a·b / 255
    int32_t* distTable;      // [y·256 + x] = sqrt(x² + y²) in 16.16

    CBltTable();
    ~CBltTable();
    CBltTable(const CBltTable&) = delete;
    CBltTable& operator=(const CBltTable&) = delete;
};

const CBltTable& GetBltTable();

}  // namespace vorn
