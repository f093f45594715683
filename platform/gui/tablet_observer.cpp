#include "platform/gui/tablet_observer.h"

#include <QEvent>
#include <QInputDevice>
#include <QPointingDevice>
#include <QTabletEvent>

#include <cmath>

#include "platform/math_constants.h"
#include "platform/tablet_input.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// A device whose axis has an empty range comes through the window system
// with 0/0 on that axis. Such a value would reach the brush's sizes and
// positions; the axis then reads as untouched.
double NumberOr(double v, double untouched) { return std::isnan(v) ? untouched : v; }

TTabletPacket PacketOf(const QTabletEvent* e)
{
    TTabletPacket p;
    p.x = e->globalPosition().x();
    p.y = e->globalPosition().y();
    // The release is the tip lifted, whatever pressure some drivers still
    // report with it: the reader ends a stroke on a sample of pressure 0.
    p.pressure = e->type() == QEvent::TabletRelease ? 0.0 : std::clamp(NumberOr(e->pressure(), 0), 0.0, 1.0);
    double xt = e->xTilt(), yt = e->yTilt();
    // Direction of the lean clockwise from the top, as a fraction of a turn.
    double azimuth = std::atan2(xt, -yt) / (2 * kPi);
    p.azimuth = azimuth < 0 ? azimuth + 1 : azimuth;
    double lean = std::min(std::hypot(xt, yt), 90.0);
    p.altitude = (90.0 - lean) / 90.0;
    double twist = NumberOr(std::fmod(e->rotation() / 360.0, 1.0), 0);
    p.twist = twist < 0 ? twist + 1 : twist;
    p.eraser = e->pointerType() == QPointingDevice::PointerType::Eraser;
    // The eraser end reports a negative altitude, as a pen held upside down.
    if (p.eraser) p.altitude = -std::max(p.altitude, 1.0 / 90.0);
    p.time = GetTickMs();
    return p;
}

}  // namespace

bool TabletDevicePresent()
{
    for (const QInputDevice* d : QInputDevice::devices()) {
        if (d->type() == QInputDevice::DeviceType::Stylus || d->type() == QInputDevice::DeviceType::Airbrush ||
            d->type() == QInputDevice::DeviceType::Puck) {
            return true;
        }
    }
    return false;
}

TTabletObserver::TTabletObserver(QObject* parent) : QObject(parent)
{
    GetTabletInput().SetDeviceFound(TabletDevicePresent());
}

bool TTabletObserver::eventFilter(QObject* watched, QEvent* event)
{
    CTabletInput& input = GetTabletInput();
    switch (event->type()) {
    case QEvent::TabletEnterProximity:
        input.SetDeviceFound(true);
        input.SetPenInRange(true);
        break;
    case QEvent::TabletLeaveProximity:
        input.SetPenInRange(false);
        break;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // The event passes the window first, then each widget up the chain;
        // it is recorded once, at the window.
        if (watched->isWidgetType()) break;
        input.SetDeviceFound(true);
        if (!input.PenInRange()) input.SetPenInRange(true);
        input.AddPacket(PacketOf(static_cast<QTabletEvent*>(event)));
        break;
    default:
        break;
    }
    return false;
}

}  // namespace vorn
