#include "platform/gui/hook_message.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/gui/control.h"

namespace vorn {

CHookMessage::~CHookMessage()
{
    if (control_) control_->Widget()->removeEventFilter(this);
}

void CHookMessage::Attach(TControl* owner, TControl* control)
{
    owner_ = owner;
    control_ = control;
    // Destroyed with the control when that goes first.
    QObject::connect(control->Widget(), &QObject::destroyed, this, [this] { control_ = nullptr; });
    control->Widget()->installEventFilter(this);
}

bool CHookMessage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // The owner's own handling, as if the event had come to the window;
        // taken, so that it does not pass on to the control's parents.
        QApplication::sendEvent(owner_->InputWidget(), event);
        event->accept();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace vorn
