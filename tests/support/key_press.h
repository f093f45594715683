#pragma once
// A key pressed and released as the window system delivers it: to a
// top-level window, where shortcuts are tried before the focused widget
// sees the key.
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace vorn {

// Presses `qtKey` with `modifiers` in `window` as it stands, without making
// it active; each event is dispatched before the next.
inline void PressKeyInWindow(QWindow* window, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyPress, qtKey, modifiers);
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyRelease, qtKey, modifiers);
    QApplication::processEvents();
}

// Presses `qtKey` with `modifiers` in the window of `widget`, which is made
// the active window first (as typing into it implies).
inline void PressKeyIn(QWidget* widget, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* top = widget->window();
    top->activateWindow();
    QApplication::processEvents();
    PressKeyInWindow(top->windowHandle(), qtKey, modifiers);
}

}  // namespace vorn
