/*
 * Keeps one buffer per thread, replaced when a request outgrows it.
 */
#include "foundation/row_scratch.h"

#include <memory>
#include <new>

namespace vorn {

void* ThreadScratchRow(size_t bytes)
{
    thread_local std::unique_ptr<unsigned char[]> buffer;
    thread_local size_t capacity = 0;
    if (bytes > capacity) {
        buffer.reset(new (std::nothrow) unsigned char[bytes]);
        // After a failure, capacity 0 makes the next nonzero request allocate again.
        capacity = buffer ? bytes : 0;
    }
    return buffer.get();
}

}  // namespace vorn
