/*
 * Maps anonymous memory from the kernel and trims it to a huge-page boundary; no size is recorded,
 * so the caller must keep it for UnmapHugePages.
 */
#include "platform/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace vorn {

void* MapHugePages(size_t bytes) noexcept
{
    // Over-map by one huge page and trim both ends to the aligned run inside.
    constexpr size_t align = kHugePageBytes;
    if (bytes == 0 || bytes > SIZE_MAX - align) return nullptr;
    void* raw = mmap(nullptr, bytes + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    // With raw at 3 MiB and bytes of 2 MiB the map ends at 7 MiB: aligned is 4 MiB, and 3..4 and
    // 6..7 MiB are given back.
    const uintptr_t aligned = (start + align - 1) & ~(align - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t tail = start + bytes + align - (aligned + bytes);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* base = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(base, bytes, MADV_HUGEPAGE);
#endif
    return base;
}

void UnmapHugePages(void* base, size_t bytes) noexcept
{
    if (base) munmap(base, bytes);
}

size_t RoundToHugePages(size_t bytes)
{
    return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

}  // namespace vorn
