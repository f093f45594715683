#pragma once
#include <QObject>

namespace vorn {

// Watches the pen tablet's events for the whole application and records them
// in the tablet input state (platform/tablet_input.h). It never accepts
// them, so Qt still turns each into the mouse event that the windows'
// mouse handling expects.
class TTabletObserver : public QObject {
public:
    explicit TTabletObserver(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Whether a pen device is attached, as the window system reports its devices.
bool TabletDevicePresent();

}  // namespace vorn
