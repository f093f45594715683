#pragma once
#include <string>

#include "platform/device_context.h"
#include "platform/gui/control.h"
#include "platform/gui/surface_widget.h"

namespace vorn {

// A rectangle the program draws on. Its retained surface is what the window
// shows; OnPaint runs when the window system asks for a repaint.
class TPaintBox : public TSurfaceWidget, public TControl {
public:
    explicit TPaintBox(TWinControl* parent);
    CWindowSurface* Surface() { return &TSurfaceWidget::Surface(); }
    TNotifyEvent OnPaint;
};

// A picture on a window, often hidden, whose pixels the program takes as
// icons and cursor pictures. Its canvas is a drawing target of the picture's
// size.
class TImage : public TSurfaceWidget, public TControl {
public:
    explicit TImage(TWinControl* parent);
    CDeviceContext* Canvas() { return &TSurfaceWidget::Surface(); }
    // Sizes the picture and copies 32-bit pixels (0xAARRGGBB, rows top-down) into it.
    void SetPicture(const uint32_t* pixels, int width, int height);
    // Loads the picture from an image file; false when it cannot be read.
    bool LoadFromFile(const std::string& path);
    TProperty<bool> Stretch;
    TProperty<bool> Transparent;

private:
    bool stretch_ = false, transparent_ = false;
};

}  // namespace vorn
