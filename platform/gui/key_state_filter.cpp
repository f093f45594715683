#include "platform/gui/key_state_filter.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/gui/key_codes.h"
#include "platform/key_state.h"

namespace vorn {

TKeyStateFilter::TKeyStateFilter(QObject* parent) : QObject(parent)
{
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) ReleaseAllKeys();
    });
}

bool TKeyStateFilter::eventFilter(QObject* watched, QEvent* event)
{
    QEvent::Type type = event->type();
    // A key event that a widget leaves to its parent passes here again; the
    // table takes the same state twice.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = KeyCodeFromQt(key);
        if (code && !key->isAutoRepeat()) SetKeyDown(code, type == QEvent::KeyPress);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
