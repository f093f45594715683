#include "platform/gui/key_state_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/gui/key_codes.h"
#include "platform/gui/tool_window_focus.h"
#include "platform/key_state.h"

namespace vorn {

namespace {

// A press that an open menu or the menu bar receives chooses an item there
// (Alt+F, then N): it is the menu's, and no tool key.
bool TakenByMenu(QObject* watched)
{
    return qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched) ||
           qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Tab pressed in a field that takes typing moves the focus on from there
// (before any poll of the key sees it): it hides no tool window.
bool TakenByField(QObject* watched, int code)
{
    return code == kVkTab && watched->isWidgetType() && TakesTyping(static_cast<QWidget*>(watched));
}

}  // namespace

TKeyStateFilter::TKeyStateFilter(QObject* parent) : QObject(parent)
{
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) ReleaseAllKeys();
    });
}

bool TKeyStateFilter::eventFilter(QObject* watched, QEvent* event)
{
    QEvent::Type type = event->type();
    // A window that a modal window blocks gets no more key events, so a key
    // held in it now would never be seen let go: the Ctrl of a quick Ctrl+N
    // that opened a dialog stayed down for good, and every tool key after it
    // read as Ctrl+letter. Every key counts as released; one still held is
    // seen again when it is pressed next.
    if (type == QEvent::WindowBlocked) ReleaseAllKeys();
    // A key event that a widget leaves to its parent passes here again; the
    // table takes the same state twice.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = KeyCodeFromQt(key);
        const bool press = type == QEvent::KeyPress;
        const bool taken = press && (TakenByMenu(watched) || TakenByField(watched, code));
        if (code && !key->isAutoRepeat() && !taken) SetKeyDown(code, press);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
