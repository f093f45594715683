#pragma once
#include <array>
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
// lane 0. The one instance lives in static storage (about 330 KB).
class CBltTable {
public:
    using TLaneTable = std::array<uint64_t, 512>;
    TLaneTable q15Weights;                     // [i] = 128·i, [256 + i] = 128·(255 − i)
    TLaneTable mixWeights;                     // [i] = i + 1, [256 + i] = 255 − i
    TLaneTable plainWeights;                   // [i] = i, [256 + i] = 255 − i
    std::array<uint8_t, 256 * 256> mulTable;   // [a·256 + b] = a·b / 255
    std::array<int32_t, 256 * 256> distTable;  // [y·256 + x] = sqrt(x² + y²) in 16.16

    CBltTable();
    CBltTable(const CBltTable&) = delete;
    CBltTable& operator=(const CBltTable&) = delete;
};

const CBltTable& GetBltTable();

}  // namespace vorn
