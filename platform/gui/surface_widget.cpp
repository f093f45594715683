#include "platform/gui/surface_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace vorn {

TSurfaceWidget::TSurfaceWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    QColor face = palette().color(QPalette::Window);
    surface_.SetBackground(0xFF000000u | (face.rgb() & 0xFFFFFF));
    surface_.SetRepaintHook([this](int x, int y, int w, int h) { SurfaceChanged(x, y, w, h); });
}

void TSurfaceWidget::SurfaceChanged(int x, int y, int w, int h)
{
    QRect r(x, y, w, h);
    selfDirty_ |= r;
    // Many small changes (single pixels of an outline) become one repaint.
    if (pending_.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            QRect r = pending_;
            pending_ = QRect();
            update(r);
        });
    }
    pending_ |= r;
}

void TSurfaceWidget::paintEvent(QPaintEvent* event)
{
    QRegion foreign = event->region().subtracted(QRegion(selfDirty_));
    if (QRegion(selfDirty_).subtracted(event->region()).isEmpty()) selfDirty_ = QRect();
    if (!foreign.isEmpty() && paint_) paint_();
    QPainter painter(this);
    // A window nothing has drawn into (the main window's client under the
    // document area) shows its background without its pixels being made.
    if (surface_.IsBlank()) {
        const QColor background = QColor::fromRgb(surface_.Background());
        for (const QRect& r : event->region()) painter.fillRect(r, background);
        return;
    }
    if (!surface_.Bits()) return;
    QImage image(reinterpret_cast<const uchar*>(surface_.Bits()), surface_.Width(), surface_.Height(),
                 surface_.Stride(), QImage::Format_RGB32);
    for (const QRect& r : event->region()) painter.drawImage(r.topLeft(), image, r);
}

void TSurfaceWidget::resizeEvent(QResizeEvent* event)
{
    surface_.Resize(width(), height());
    QWidget::resizeEvent(event);
}

}  // namespace vorn
