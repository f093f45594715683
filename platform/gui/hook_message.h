#pragma once
#include <QObject>

namespace vorn {

class TControl;

// Hands the key presses, key releases and wheel turns of one control to the
// window that holds it, so that keys and the wheel act on the window (and
// through it on the document) whichever control has the focus. The control
// never sees them; everything else (clicks, painting, focus, typed
// characters) it keeps. Attached once, in the window's create handler; the
// hook lives as long as its window.
class CHookMessage : public QObject {
public:
    CHookMessage() = default;
    ~CHookMessage() override;

    void Attach(TControl* owner, TControl* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControl* owner_ = nullptr;
    TControl* control_ = nullptr;
};

}  // namespace vorn
