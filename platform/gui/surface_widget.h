#pragma once
#include <functional>

#include <QRect>
#include <QWidget>

#include "platform/device_context.h"

namespace vorn {

// A widget that shows a retained surface. Drawing into the surface at any
// time shows on the next repaint; a repaint the window system asks for (an
// exposure, a resize) first runs the owner's paint handler, whereas one
// caused only by drawing into the surface does not.
class TSurfaceWidget : public QWidget {
public:
    explicit TSurfaceWidget(QWidget* parent);

    CWindowSurface& Surface() { return surface_; }
    void SetPaintHandler(std::function<void()> handler) { paint_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SurfaceChanged(int x, int y, int w, int h);

    CWindowSurface surface_;
    std::function<void()> paint_;
    QRect selfDirty_;
    QRect pending_;
};

}  // namespace vorn
