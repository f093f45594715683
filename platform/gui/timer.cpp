/*
 * Wraps a QTimer in assignable Interval and Enabled properties and passes each timeout to OnTimer;
 * a new timer runs at once, every 1000 ms.
 */
#include "platform/gui/timer.h"

namespace vorn {

TTimer::TTimer(QObject* owner)
    : QTimer(owner),
      Interval([this] { return interval(); },
               [this](const int& v) {
                   setInterval(v);
                   if (enabled_ && v > 0) start();
               }),
      Enabled([this] { return enabled_; },
              [this](const bool& v) {
                  enabled_ = v;
                  // Enabled without a positive interval stays stopped until Interval is given a
                  // positive value.
                  if (v && interval() > 0) {
                      start();
                  } else {
                      stop();
                  }
              })
{
    setInterval(1000);
    QObject::connect(this, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer(this);
    });
    start();
}

}  // namespace vorn
