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

// Elements 0 .. n − 1 of `out` from the source at (p + k·step) >> 16.
template <class TPixel>
void GatherStepped(const TPixel* source, int64_t p, int32_t step, int n, TPixel* out)
{
    for (int k = 0; k < n; ++k, p += step) out[k] = source[p >> 16];
}

// A stretched row walked in chunks: destination pixel i of the row reads the
// source at (pos + i·step) >> 16. For each chunk gather(buffer, n, p, step)
// fills elements 0 .. n − 1 from the source at (p + k·step) >> 16
// (GatherStepped), and blend(buffer, first, n) draws the chunk's n pixels
// from destination index first on.
template <class TBuffer, class Gather, class Blend>
void ForGatheredChunks(int count, int32_t pos, int32_t step, Gather&& gather, Blend&& blend)
{
    int64_t p = pos;
    TBuffer buffer;
    for (int i = 0; i < count; i += kGatherPixels) {
        const int n = std::min(kGatherPixels, count - i);
        gather(buffer, n, p, step);
        p += int64_t{n} * step;
        blend(buffer, i, n);
    }
}

}  // namespace vorn
