#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace vorn {

// An owned block of bytes whose size comes from outside data: allocated
// without throwing, so that a size too large for memory is a failure the
// caller reports, not an exception.
struct TByteBlock {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;

    // Replaces the block by `n` bytes of undefined content; false, with the
    // block empty, when the memory cannot be had. Zero bytes give an empty
    // block and true.
    bool Allocate(size_t n)
    {
        bytes.reset();
        size = 0;
        if (n == 0) return true;
        bytes.reset(new (std::nothrow) uint8_t[n]);
        if (!bytes) return false;
        size = n;
        return true;
    }
    uint8_t* data() const { return bytes.get(); }
};

}  // namespace vorn
