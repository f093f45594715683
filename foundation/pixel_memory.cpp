#include "foundation/pixel_memory.h"

#include <cstdint>
#include <new>

#include "foundation/pixel_pool.h"
#include "platform/huge_pages.h"

namespace vorn {

// The pool serves optimised builds. Debug builds keep plain new[], so that
// the tests' stand-in for exhausted memory (a replaced non-throwing new) and
// the address sanitizer see every buffer.
#ifdef VORN_PLAIN_MEMORY
void* AllocatePixelMemory(size_t bytes) noexcept
{
    return new (std::nothrow) uint8_t[bytes];
}
void ReleasePixelMemory(void* memory) noexcept
{
    delete[] static_cast<uint8_t*>(memory);
}
#else
namespace {
// Never destroyed: images in static storage may be freed after it would be.
CPixelPool& SharedPixelPool()
{
    static CPixelPool* const shared = new CPixelPool();
    return *shared;
}
}  // namespace

void* AllocatePixelMemory(size_t bytes) noexcept
{
    return SharedPixelPool().Allocate(bytes);
}
void ReleasePixelMemory(void* memory) noexcept
{
    if (memory) SharedPixelPool().Release(memory);
}
#endif

}  // namespace vorn
