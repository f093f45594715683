#pragma once
#include <QTimer>

#include "platform/gui/control.h"

namespace vorn {

// A window timer: OnTimer runs every Interval milliseconds while Enabled.
// Its ticks come from the user-interface thread's event loop, between other
// events.
class TTimer : public QTimer, public TObject {
public:
    explicit TTimer(QObject* owner = nullptr);
    TProperty<int> Interval;
    TProperty<bool> Enabled;
    TNotifyEvent OnTimer;

private:
    bool enabled_ = true;
};

}  // namespace vorn
