/*
 * Reports monitor rectangles and desktop sizes from Qt's screens. Both lists take their order from
 * ScreensPrimaryFirst, so an index means the same monitor in each while the screens stay
 * unchanged.
 */
#include "platform/gui/screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorn {

namespace {

// The screens, the primary one first.
QList<QScreen*> ScreensPrimaryFirst()
{
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    // The other screens keep their relative order; with no primary screen the list stays as Qt
    // gives it.
    if (primary) screens.move(screens.indexOf(primary), 0);
    return screens;
}

TMonitorRect ToMonitorRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

std::vector<TMonitorRect> ListMonitors()
{
    std::vector<TMonitorRect> list;
    for (QScreen* s : ScreensPrimaryFirst()) list.push_back(ToMonitorRect(s->geometry()));
    return list;
}

std::vector<TMonitorRect> ListMonitorAreas()
{
    std::vector<TMonitorRect> list;
    for (QScreen* s : ScreensPrimaryFirst()) list.push_back(ToMonitorRect(s->availableGeometry()));
    return list;
}

int GetSystemMetric(TSystemMetric metric)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen, each measure is 0.
    if (!screen) return 0;
    switch (metric) {
    case kMetricScreenWidth: return screen->geometry().width();
    case kMetricScreenHeight: return screen->geometry().height();
    case kMetricFullScreenWidth: return screen->availableGeometry().width();
    case kMetricFullScreenHeight: return screen->availableGeometry().height();
    // The virtual geometry spans the monitors together: two of 1920 pixels side by side give 3840.
    case kMetricVirtualScreenWidth: return screen->virtualGeometry().width();
    case kMetricVirtualScreenHeight: return screen->virtualGeometry().height();
    }
    return 0;
}

}  // namespace vorn
