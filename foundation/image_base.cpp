/*
 * Checks and stores image dimensions and compares byte runs.
 */
#include "foundation/image_base.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/numeric.h"

namespace vorn {

bool CImageBase::SetSize(int32_t w, int32_t h, double bytesPerPixel)
{
    // Computed in double so that a large width cannot overflow before the range test: at 4 bytes
    // per pixel the widest row that passes is 536,870,911 pixels.
    const double bytes = std::ceil(static_cast<double>(w) * bytesPerPixel);
    if (w < 0 || h < 0 || !(bytes >= 0 && bytes <= INT32_MAX)) {
        ClearSize();
        return false;
    }
    width = w;
    height = h;
    stride = static_cast<int32_t>(bytes);
    isPowerOfTwo = false;
    sideMask = 0;
    if (width == height) {
        isPowerOfTwo = IsPowerOfTwo(width);
        sideMask = width - 1;
    }
    return true;
}

bool AllBytesEqual(const uint8_t* p, size_t n, uint8_t v)
{
    uint64_t word;
    std::memset(&word, v, sizeof word);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, p + i, sizeof chunk);
        if (chunk != word) return false;
    }
    // The last n % 8 bytes, at most 7, are compared singly.
    for (; i < n; ++i)
        if (p[i] != v) return false;
    return true;
}

}  // namespace vorn
