#include "foundation/reusable_image32.h"

#include <algorithm>

namespace vorn {

void CReusableImage32::Free()
{
    CImage32::Free();
    capacity_ = 0;
}

bool CReusableImage32::Create(int32_t w, int32_t h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    const size_t needed = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (pixels && needed <= capacity_ && SetSize(w, h, 4.0)) return true;
    // The block is too small (or absent): a new one of exactly the size.
    if (!CImage32::Create(w, h)) {
        capacity_ = 0;
        return false;
    }
    capacity_ = needed;
    return true;
}

}  // namespace vorn
