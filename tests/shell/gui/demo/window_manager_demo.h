#pragma once
// A window manager on the demo's virtual display, for demos that judge
// windows as the manager frames them.
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>

#include <functional>

#include "support/screenshot_demo.h"

namespace vorn {

// Pumps events until the test holds or about `seconds` have passed.
inline bool PumpUntil(const std::function<bool()>& test, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!test()) {
        if (clock.elapsed() > seconds * 1000) return false;
        PumpDemoEvents(1);
    }
    return true;
}

// Starts the window manager and waits until it frames a window shown after
// it took over the display.
inline bool StartWindowManager(QProcess& manager)
{
    manager.start("openbox", {});
    if (!manager.waitForStarted(5000)) return false;
    for (int attempt = 0; attempt < 15; ++attempt) {
        QWidget probe;
        probe.setGeometry(10, 10, 50, 50);
        probe.show();
        if (PumpUntil([&probe] { return probe.frameGeometry() != probe.geometry(); }, 1)) return true;
    }
    return false;
}

}  // namespace vorn
