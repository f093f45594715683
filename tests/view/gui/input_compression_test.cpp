/*
 * Checks that tablet and mouse moves queued in one burst reach a widget one by one once
 * DisableInputCompression has been called. The test queues events through Qt's window system
 * interface, lets processEvents deliver them, and compares the widget's counters with the number
 * of samples sent.
 */
#include "view/gui/input_compression.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

namespace vorn {
namespace {

// Counts the tablet and mouse-move events a widget receives.
class TCountingWidget : public QWidget {
public:
    int tabletMoves = 0;
    int mouseMoves = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::TabletMove) {
            ++tabletMoves;
            // Qt can turn a tablet event that nobody accepts into a mouse event. Accepting the
            // move keeps such copies out of mouseMoves.
            e->accept();
            return true;
        }
        if (e->type() == QEvent::MouseMove) ++mouseMoves;
        return QWidget::event(e);
    }
};

QPointingDevice* Stylus()
{
    // The static makes registration happen once per process, however often the function is called.
    static QPointingDevice* pen = [] {
        auto* d = new QPointingDevice("test stylus", 77, QInputDevice::DeviceType::Stylus,
                                      QPointingDevice::PointerType::Pen,
                                      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3,
                                      QString(), QPointingDeviceUniqueId::fromNumericId(77));
        QWindowSystemInterface::registerInputDevice(d);
        return d;
    }();
    return pen;
}

TEST(InputCompression, BurstsOfSamplesArriveWhole)
{
    DisableInputCompression();
    TCountingWidget widget;
    widget.resize(400, 300);
    // The mouse samples below have no button down, and a widget gets such moves only with tracking
    // on.
    widget.setMouseTracking(true);
    widget.show();
    QApplication::processEvents();
    QWindow* window = widget.windowHandle();
    // The native window exists only after show, and the events need it as their target.
    ASSERT_NE(window, nullptr);
    constexpr int kSamples = 200;
    const QPointingDevice* pen = Stylus();
    QWindowSystemInterface::handleTabletEvent(window, 0, pen, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, 0.5,
                                              0, 0, 0, 0, 0);
    // The whole burst is queued before any of it is delivered, as when the
    // program is busy drawing while the pen moves on.
    for (int i = 1; i <= kSamples; ++i) {
        const QPointF p(10 + i, 10 + i * 0.5);
        QWindowSystemInterface::handleTabletEvent(window, i, pen, p, p, Qt::LeftButton, 0.5, 0, 0, 0, 0, 0);
    }
    QWindowSystemInterface::handleTabletEvent(window, kSamples + 1, pen, QPointF(300, 120), QPointF(300, 120),
                                              Qt::NoButton, 0, 0, 0, 0, 0, 0);
    QApplication::processEvents();
    // The press and the lift have event types of their own, so only the 200 samples between them
    // count.
    EXPECT_EQ(widget.tabletMoves, kSamples);

    for (int i = 1; i <= kSamples; ++i) {
        // Each position differs from the one before, so every sample is a real move.
        const QPointF p(20 + i, 30);
        QWindowSystemInterface::handleMouseEvent(window, p, p, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    }
    QApplication::processEvents();
    EXPECT_EQ(widget.mouseMoves, kSamples);
}

}  // namespace
}  // namespace vorn
