#pragma once
#include "imageio/desktop_source.h"

namespace vorn {

// The desktop of the window system: every monitor's picture as the screen
// shows it, the pointer's position from the window system.
class CScreenDesktop : public IDesktopSource {
public:
    // Composes the area from each monitor it meets; the parts on no monitor
    // stay black. False when no monitor can be read (no display, a desktop
    // that refuses the grab) or the pixels cannot be had.
    bool Grab(int32_t left, int32_t top, int32_t w, int32_t h, CImage32& image) override;
    TScreenBox VirtualScreen() const override;
    void CursorPos(int32_t& x, int32_t& y) const override;
};

// The program's one window-system desktop.
IDesktopSource& ScreenDesktop();

}  // namespace vorn
