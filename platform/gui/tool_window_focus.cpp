#include "platform/gui/tool_window_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <memory>

#include "platform/gui/form.h"

namespace vorn {

namespace {

// The tool window the widget lies in, or null.
QWidget* ToolWindowOf(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    return window && window->windowType() == Qt::Tool && dynamic_cast<TForm*>(window) ? window : nullptr;
}

// Gives the main window the keys back when the tool window is still the
// active one and the click is wholly over.
void HandBack(const QPointer<QWidget>& tool)
{
    TForm* main = GetMainForm();
    if (!tool || !tool->isActiveWindow() || !main || !main->isVisible()) return;
    if (QApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return;
    if (TakesTyping(QApplication::focusWidget())) return;
    main->activateWindow();
}

// A window that became active once hidden (the window manager's activation of
// a progress window or a dialog arriving after it closed) leaves the keys
// nowhere: the main window takes them.
void HandBackFromHidden(const QPointer<QWidget>& window)
{
    TForm* main = GetMainForm();
    if (!window || window->isVisible() || QApplication::activeWindow() != window) return;
    if (!main || main == window || !main->isVisible()) return;
    main->activateWindow();
    // The window manager may hold the main window as its focus already and
    // say nothing more.
    QApplication::setActiveWindow(main);
}

// A key that the window system sends to a window hidden since (a progress
// window shown for a moment, whose late activation left it the keys, which
// the desktop then gave to no other window of the program) would be lost:
// the main window takes it, unless a modal window holds the keys. True when
// the key went there.
bool HandKeyToMainWindow(QWidget* receiver, QEvent* key)
{
    QWidget* window = receiver->window();
    TForm* main = GetMainForm();
    if (window->isVisible() || !main || main == window || !main->isVisible() || QApplication::activeModalWidget())
        return false;
    QWidget* target = main->focusWidget() ? main->focusWidget() : main->ClientWidget();
    const std::unique_ptr<QEvent> copy(key->clone());
    QApplication::sendEvent(target, copy.get());
    return true;
}

}  // namespace

bool TakesTyping(const QWidget* widget)
{
    if (!widget) return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

TToolWindowFocus::TToolWindowFocus(QObject* parent) : QObject(parent) {}

bool TToolWindowFocus::eventFilter(QObject* watched, QEvent* event)
{
    // A release ends a click; a closing drop-down list or menu ends a choice
    // made in it.
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        HandKeyToMainWindow(static_cast<QWidget*>(watched), event))
        return true;
    if (type == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && !window->isVisible()) {
            QPointer<QWidget> guarded(window);
            QTimer::singleShot(0, window, [guarded] { HandBackFromHidden(guarded); });
        }
    }
    if ((type == QEvent::MouseButtonRelease || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* owner = type == QEvent::Hide && widget->isWindow() ? widget->parentWidget() : widget;
        if (type == QEvent::Hide && !(widget->windowType() == Qt::Popup)) owner = nullptr;
        if (QWidget* tool = ToolWindowOf(owner)) {
            QPointer<QWidget> guarded(tool);
            QTimer::singleShot(0, tool, [guarded] { HandBack(guarded); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vorn
