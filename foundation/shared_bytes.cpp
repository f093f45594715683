#include "foundation/shared_bytes.h"

#include <new>

#include "foundation/pixel_memory.h"

namespace vorn {

std::shared_ptr<uint8_t> NewSharedBytes(size_t n)
{
    // A file's bytes come from pixel memory: a large block is then mapped in
    // huge pages, whose first touch by the read costs a fraction of that of
    // as many small pages.
    uint8_t* bytes = static_cast<uint8_t*>(AllocatePixelMemory(n > 0 ? n : 1));
    if (!bytes) return nullptr;
    try {
        return std::shared_ptr<uint8_t>(bytes, [](uint8_t* p) { ReleasePixelMemory(p); });
    } catch (const std::bad_alloc&) {
        // The failed constructor has released the block.
        return nullptr;
    }
}

}  // namespace vorn
