#pragma once
#include <cstdint>

#include "foundation/image32.h"

namespace vorn {

// A box of the desktop in desktop pixels. The virtual screen's box starts
// at the top-left of its leftmost and topmost monitors, which lies left of
// or above the primary monitor's origin when such monitors exist.
struct TScreenBox {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// What recording and the snapshot read of the desktop. The window system
// fills it; tests fill it with a painted picture.
class IDesktopSource {
public:
    virtual ~IDesktopSource() = default;
    // Sizes `image` to w x h and copies the desktop's area at left, top into
    // it, every pixel opaque; parts beyond the desktop are black. False,
    // with `image` unusable, when the desktop cannot be read (no display,
    // a desktop that refuses the grab, no memory).
    virtual bool Grab(int32_t left, int32_t top, int32_t w, int32_t h, CImage32& image) = 0;
    // The whole desktop over every monitor.
    virtual TScreenBox VirtualScreen() const = 0;
    // The pointer's position in desktop pixels.
    virtual void CursorPos(int32_t& x, int32_t& y) const = 0;
};

}  // namespace vorn
