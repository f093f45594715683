#pragma once
#include <cstddef>

// Debug and sanitized builds keep their large buffers on plain new, so that
// the address sanitizer and the tests' stand-in for exhausted memory see
// every one: VORN_PLAIN_MEMORY is defined there.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define VORN_PLAIN_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_PLAIN_MEMORY 1
#endif
#endif

namespace vorn {

// The size of a huge page, and the unit large buffers are mapped in.
constexpr size_t kHugePageBytes = size_t{2} << 20;

// `bytes` (a multiple of kHugePageBytes) of fresh memory, aligned to a huge
// page and advised to be backed by huge pages: each first touch of a 4 KiB
// page costs about as much as writing it, a huge page is faulted in once for
// 512 of them. Null when the system has none.
void* MapHugePages(size_t bytes) noexcept;
// Gives back a run from MapHugePages of the same size.
void UnmapHugePages(void* base, size_t bytes) noexcept;

// `bytes` rounded up to whole huge pages (0 for sizes within a huge page of
// SIZE_MAX).
size_t RoundToHugePages(size_t bytes);

}  // namespace vorn
