/*
 * Builds a block of bytes in one growing heap buffer, with every typed append going through
 * Append. The bytes after the content stay zero, so the content is always followed by a
 * terminator. The first failure sets failed, which refuses further appends until a Reset succeeds,
 * while the content already stored stays.
 */
#include "foundation/string_merge.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/byte_order.h"

namespace vorn {

namespace {
constexpr int32_t kInitialCapacity = 16;
}

CStringMerge::CStringMerge() : data(nullptr), capacity(0), size(0), failed(false) { Reset(); }

CStringMerge::~CStringMerge() { std::free(data); }

void CStringMerge::Reset()
{
    std::free(data);
    data = static_cast<uint8_t*>(std::calloc(kInitialCapacity, 1));
    capacity = data ? kInitialCapacity : 0;
    size = 0;
    failed = !data;
}

bool CStringMerge::Grow()
{
    // Sizes are signed 32-bit: the buffer stays below 2 GiB.
    if (capacity > INT32_MAX / 2) return false;
    int32_t grown = capacity * 2;
    auto* block = static_cast<uint8_t*>(std::realloc(data, static_cast<size_t>(grown)));
    // A failed realloc leaves the old block allocated, so data is replaced only after this test.
    if (!block) return false;
    data = block;
    std::memset(data + size, 0, static_cast<size_t>(grown - size));
    capacity = grown;
    return true;
}

uint32_t CStringMerge::Append(const void* bytes, uint32_t n)
{
    // One byte always stays free after the content for the terminating zero;
    // content that cannot fit below 2 GiB is refused before any growing.
    if (failed || static_cast<uint64_t>(size) + n >= static_cast<uint64_t>(INT32_MAX)) {
        failed = true;
        return 0;
    }
    // With capacity 16, 15 bytes fit and a 16th doubles it to 32. Capacity 0 never gets here,
    // because Reset sets failed along with it.
    while (static_cast<uint64_t>(capacity) - 1 < static_cast<uint64_t>(size) + n) {
        if (!Grow()) {
            failed = true;
            return 0;
        }
    }
    if (n) std::memcpy(data + size, bytes, n);
    size += static_cast<int32_t>(n);
    // An empty append also returns 0, so only failed tells it from a refusal.
    return n;
}

void CStringMerge::AppendString(const char* text)
{
    Append(text, static_cast<uint32_t>(std::strlen(text)));
}

void CStringMerge::Append32(uint32_t v)
{
    uint8_t bytes[4];
    StoreLe32(bytes, v);
    Append(bytes, 4);
}

void CStringMerge::Append16(uint16_t v)
{
    uint8_t bytes[2];
    StoreLe16(bytes, v);
    Append(bytes, 2);
}

void CStringMerge::Append8(uint8_t v) { Append(&v, 1); }

void CStringMerge::Align(int alignment)
{
    if (alignment != 2 && alignment != 4) return;
    static const uint8_t kZeros[4] = {};
    // At size 5 and alignment 4, r is 1 and three zeros bring the size to 8.
    int r = size % alignment;
    if (r) Append(kZeros, static_cast<uint32_t>(alignment - r));
}

}  // namespace vorn
