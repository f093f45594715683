#pragma once
#include <cstddef>

namespace vorn {

// The memory of every image's pixels, of the undo history's records and of
// files read whole: the shared pixel pool in optimised builds, plain new[]
// and delete[] in debug and sanitized ones.
void* AllocatePixelMemory(size_t bytes) noexcept;
void ReleasePixelMemory(void* memory) noexcept;

}  // namespace vorn
