#include "foundation/normalize_clip_rect.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

// One axis: normalise a negative extent, then clip to 0..size. Works in 64
// bits so that extreme inputs cannot overflow.
bool NormalizeClipAxis(int size, int& pos, int& extent)
{
    int64_t start = pos;
    int64_t length = extent;
    if (length < 0) {
        start += length;
        length = -length;
    }
    const int64_t end = std::min<int64_t>(start + length, size);
    start = std::max<int64_t>(start, 0);
    if (end <= start) return false;
    pos = static_cast<int>(start);
    extent = static_cast<int>(end - start);
    return true;
}

}  // namespace

bool NormalizeClipRect(int width, int height, int& x, int& y, int& w, int& h)
{
    return NormalizeClipAxis(width, x, w) && NormalizeClipAxis(height, y, h);
}

}  // namespace vorn
