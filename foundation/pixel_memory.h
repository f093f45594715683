#pragma once
#include <cstddef>

namespace vorn {

// The memory of every image's pixels and of the undo history's records: the
// shared pixel pool in optimised builds, plain new[] and delete[] in debug
// and sanitized ones.
void* AllocatePixelMemory(size_t bytes) noexcept;
void ReleasePixelMemory(void* memory) noexcept;

}  // namespace vorn
