#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

namespace vorn {

// A step of one source pixel per destination pixel in 16.16 fixed point:
// such a stretched row reads the source run from pos >> 16 on unchanged.
constexpr int32_t kUnitStep = 1 << 16;

// Pixels a stretched row gathers at a time before blending them as a plain row.
constexpr int kGatherPixels = 256;

// A stretched row walked in chunks: destination pixel i of the row reads the
// source at (pos + i·step) >> 16. For each chunk put(buffer, k, source x)
// fills element k, and blend(buffer, first, n) draws the chunk's n pixels
// from destination index first on. The buffer is not cleared: put must set
// every element it is handed.
template <class TBuffer, class Put, class Blend>
void ForGatheredChunks(int count, int32_t pos, int32_t step, Put&& put, Blend&& blend)
{
    int64_t p = pos;
    TBuffer buffer;
    for (int i = 0; i < count; i += kGatherPixels) {
        const int n = std::min(kGatherPixels, count - i);
        for (int k = 0; k < n; ++k, p += step) put(buffer, k, static_cast<int>(p >> 16));
        blend(buffer, i, n);
    }
}

}  // namespace vorn
