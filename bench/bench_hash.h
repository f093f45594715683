#pragma once
#include <cstdint>

namespace vorn {

// A well-mixed 32-bit hash: the benchmarks' source of noise-like pixels.
inline uint32_t Hash(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    return v ^ (v >> 16);
}

}  // namespace vorn
