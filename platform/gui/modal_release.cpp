#include "platform/gui/modal_release.h"

#include <QEvent>
#include <QGuiApplication>

namespace vorn {

namespace {

uint32_t g_blocks = 0;

}  // namespace

TModalBlockWatch::TModalBlockWatch(QObject* parent) : QObject(parent) {}

bool TModalBlockWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked) ++g_blocks;
    return QObject::eventFilter(watched, event);
}

uint32_t ModalBlockCount() { return g_blocks; }

bool PressCutOffByModal(uint32_t mark)
{
    // While the modal window shows, the gesture's end would change the
    // document it may be reading (a save's progress window).
    return g_blocks != mark && !QGuiApplication::modalWindow();
}

}  // namespace vorn
