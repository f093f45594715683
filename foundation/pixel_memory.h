#pragma once
#include <cstddef>

namespace vorn {

// The memory of every image's pixels: the shared pixel pool, or plain new[]
// and delete[] in builds with the address sanitizer, so that it sees each
// buffer on its own.
void* AllocatePixelMemory(size_t bytes) noexcept;
void ReleasePixelMemory(void* memory) noexcept;

}  // namespace vorn
