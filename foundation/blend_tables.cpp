/*
 * Computes the blend lookup tables in the constructor of one function-local static, which a
 * namespace-scope reference forces into being at start-up. Each lane table takes two functions,
 * one for each half of its 512 entries.
 */
#include "foundation/blend_tables.h"

#include <cmath>

namespace vorn {

namespace {

uint64_t Gray(int v) { return MakeLanes(v, v, v, 0); }

void FillLaneTable(CBltTable::TLaneTable& table, int (*low)(int), int (*high)(int))
{
    for (int i = 0; i < 256; ++i) {
        table[i] = Gray(low(i));
        table[256 + i] = Gray(high(i));
    }
}

}  // namespace

CBltTable::CBltTable()
{
    // The largest weight, 128 * 255 = 32640, fits a 16-bit lane.
    FillLaneTable(q15Weights, [](int i) { return 128 * i; }, [](int i) { return 128 * (255 - i); });
    FillLaneTable(mixWeights, [](int i) { return i + 1; }, [](int i) { return 255 - i; });
    FillLaneTable(plainWeights, [](int i) { return i; }, [](int i) { return 255 - i; });
    // The division truncates: 100 * 100 / 255 gives 39.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) mulTable[a * 256 + b] = static_cast<uint8_t>(a * b / 255);
    // Offsets 3 and 4 give 5 * 65536 = 327680.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            distTable[y * 256 + x] =
                static_cast<int32_t>(std::sqrt(static_cast<double>(x * x + y * y)) * 65536.0);
}

const CBltTable& GetBltTable()
{
    static const CBltTable table;
    return table;
}

namespace {
// Builds the tables during static initialisation, before any window exists.
const CBltTable& g_builtAtStartUp = GetBltTable();
}  // namespace

}  // namespace vorn
