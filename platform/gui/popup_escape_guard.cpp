/*
 * Remembers from an Escape ShortcutOverride, seen while a popup is open, that the Escape shortcut
 * which may follow belongs to that popup, and filters that one shortcut out.
 */
#include "platform/gui/popup_escape_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcutEvent>

namespace vorn {

TPopupEscapeGuard::TPopupEscapeGuard(QObject* parent) : QObject(parent) {}

bool TPopupEscapeGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && QApplication::activePopupWidget())
            escapeOfferedToPopup_ = true;
        break;
    case QEvent::KeyPress:
    // An ordinary key event ends the offer, so a later Escape reaches the dialog again.
    case QEvent::KeyRelease:
        escapeOfferedToPopup_ = false;
        break;
    case QEvent::Shortcut:
        if (escapeOfferedToPopup_ && static_cast<QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_Escape)) {
            escapeOfferedToPopup_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
