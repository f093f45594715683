#pragma once
// A left-button drag through points of a widget, delivered as the window
// system delivers the mouse: to the widget's top-level window, in its
// coordinates, each event dispatched before the next.
#include <QApplication>
#include <QPointF>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <vector>

namespace vorn {

// One mouse event at a point in the widget's coordinates, the queue
// dispatched after it.
inline void SendMouse(QWidget* widget, const QPointF& p, Qt::MouseButtons held, Qt::MouseButton button,
                      QEvent::Type type)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = QPointF(widget->mapTo(top, p.toPoint()));
    QWindowSystemInterface::handleMouseEvent(window, local, window->mapToGlobal(local), held, button, type);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
}

// Points are in the widget's coordinates; between two events `between` runs
// (a clock step, a pause), after every event the queue is dispatched.
inline void DragMouseOver(QWidget* widget, const std::vector<QPointF>& points,
                          const std::function<void()>& between = {})
{
    const auto send = [&](const QPointF& p, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
        SendMouse(widget, p, held, button, type);
        if (between) between();
    };
    send(points.front(), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    send(points.front(), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    for (size_t i = 1; i < points.size(); ++i) send(points[i], Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    send(points.back(), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

}  // namespace vorn
