/*
 * Wraps Qt widgets so that the program can treat them as controls with properties, event handlers
 * and edge alignment. The properties keep little of their own: they read from and write to the
 * widget, and changes of bounds, visibility or alignment also go to the parent, which lays its
 * children out again. Events travel the other way: a filter on the control's input widget turns Qt
 * events into calls of the handlers that are set. Parent and child controls point at each other
 * without owning, so whichever is destroyed first takes itself out of the other.
 */
#include "platform/gui/control.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "platform/gui/cursors.h"
#include "platform/gui/form.h"
#include "platform/gui/key_codes.h"

namespace vorn {

// Turns the Qt events of a control's input widget into the control's events.
class TEventRelay : public QObject {
public:
    explicit TEventRelay(TControl* control) : control_(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Mouse reports false in every case; Wheel and Key can report true, which stops the event
    // before the widget sees it.
    bool Mouse(QMouseEvent* event);
    bool Wheel(QWheelEvent* event);
    bool Key(QKeyEvent* event, bool down);

    // Not owned: the control owns this relay and deletes it in its destructor, so the pointer
    // holds as long as the filter is installed.
    TControl* control_;
    // Set by a press and cleared by the next release; a release without it makes no click.
    bool pressedInside_ = false;
    // Wheel units not yet making a whole notch (kWheelNotch), signed.
    int wheelRest_ = 0;
};

namespace {

TMouseButton ButtonFromQt(Qt::MouseButton button)
{
    if (button == Qt::RightButton) return mbRight;
    if (button == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

}  // namespace

// A child's widget goes into the parent's client widget, the one whose size AlignControls shares
// out. Without a parent the result is null.
QWidget* ParentWidgetOf(TWinControl* parent) { return parent ? parent->ClientWidget() : nullptr; }

// Takes Qt's modifier and button flags as plain bits; Shift held with the left button down gives
// ssShift and ssLeft. The double-click bit is not known here, so Mouse adds it.
TShiftState ShiftStateFromQt(unsigned modifiers, unsigned buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier) s.bits |= ssShift;
    if (modifiers & Qt::AltModifier) s.bits |= ssAlt;
    if (modifiers & Qt::ControlModifier) s.bits |= ssCtrl;
    if (buttons & Qt::LeftButton) s.bits |= ssLeft;
    if (buttons & Qt::RightButton) s.bits |= ssRight;
    if (buttons & Qt::MiddleButton) s.bits |= ssMiddle;
    return s;
}

// True ends the event here; false lets it go on to the widget, as resize and focus events always
// do.
bool TEventRelay::eventFilter(QObject* watched, QEvent* event)
{
    (void)watched;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Mouse(static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return Wheel(static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent*>(event), true);
    case QEvent::KeyRelease:
        return Key(static_cast<QKeyEvent*>(event), false);
    case QEvent::Resize:
        // The children are laid out before OnResize runs, so the handler finds them at their new
        // places.
        if (auto* win = dynamic_cast<TWinControl*>(control_)) win->AlignControls();
        if (control_->OnResize) control_->OnResize(control_);
        return false;
    case QEvent::FocusIn:
        if (control_->OnEnter) control_->OnEnter(control_);
        return false;
    case QEvent::FocusOut:
        if (control_->OnExit) control_->OnExit(control_);
        return false;
    default:
        return false;
    }
}

bool TEventRelay::Mouse(QMouseEvent* event)
{
    TControl* c = control_;
    int x = static_cast<int>(event->position().x()), y = static_cast<int>(event->position().y());
    // The button that caused the event is added to those held, so a press handler finds its own
    // button in the shift state.
    TShiftState shift = ShiftStateFromQt(event->modifiers(), event->buttons() | event->button());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressedInside_ = true;
        if (c->OnMouseDown) c->OnMouseDown(c, ButtonFromQt(event->button()), shift, x, y);
        break;
    case QEvent::MouseButtonDblClick:
        shift.bits |= ssDouble;
        // A double click is the left button's: the others' second press is
        // a press marked double, so that a right double click on one item
        // never opens the dialog of another (the active one).
        if (event->button() == Qt::LeftButton && c->OnDblClick) c->OnDblClick(c);
        if (c->OnMouseDown) c->OnMouseDown(c, ButtonFromQt(event->button()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        // Worked out anew without the button just released: letting go of the left button while
        // the right is held gives ssRight alone.
        shift = ShiftStateFromQt(event->modifiers(), event->buttons());
        // A click needs a press before it and a release of the left button over the widget. A
        // double-click event does not set pressedInside_, so the sequence press, release, double
        // click, release runs OnClick once, at the first release, and OnDblClick once.
        bool click = pressedInside_ && event->button() == Qt::LeftButton &&
                     c->Widget()->rect().contains(event->position().toPoint());
        pressedInside_ = false;
        if (c->OnMouseUp) c->OnMouseUp(c, ButtonFromQt(event->button()), shift, x, y);
        // OnClick comes after OnMouseUp, and only if ClickFromMouse agrees.
        if (click && c->ClickFromMouse() && c->OnClick) c->OnClick(c);
        break;
    }
    default:
        if (c->OnMouseMove) c->OnMouseMove(c, shift, x, y);
        break;
    }
    // Controls with their own mouse behaviour (buttons, lists) keep it.
    return false;
}

bool TEventRelay::Wheel(QWheelEvent* event)
{
    // One turn for the handlers per whole notch: a fine wheel or a touchpad
    // reports parts of one, which add up as the window system counts them.
    constexpr int kWheelNotch = 120;
    TControl* c = control_;
    int delta = event->angleDelta().y();
    const TMouseWheelUpDownEvent& handler = delta < 0 ? c->OnMouseWheelDown : c->OnMouseWheelUp;
    // With no handler for this direction the event stays with the widget, and its units are not
    // added to the rest.
    if (delta == 0 || !handler) return false;
    wheelRest_ += delta;
    QPoint global = event->globalPosition().toPoint();
    TPoint pos{global.x(), global.y()};
    const TShiftState shift = ShiftStateFromQt(event->modifiers(), event->buttons());
    // Reports of 50, 50 and 50 make the rest 50, 100 and 150: the third runs one turn and leaves
    // 30. A single report of 240 from a rest of 0 runs two turns.
    while (wheelRest_ <= -kWheelNotch || wheelRest_ >= kWheelNotch) {
        const bool down = wheelRest_ < 0;
        wheelRest_ += down ? kWheelNotch : -kWheelNotch;
        const TMouseWheelUpDownEvent& turn = down ? c->OnMouseWheelDown : c->OnMouseWheelUp;
        bool handled = false;
        if (turn) turn(c, shift, pos, handled);
    }
    // Taken even when no whole notch came together; otherwise the widget would scroll by the same
    // units that are being saved up here.
    return true;
}

bool TEventRelay::Key(QKeyEvent* event, bool down)
{
    TControl* c = control_;
    const TKeyEvent& handler = down ? c->OnKeyDown : c->OnKeyUp;
    // A held key repeats its press alone, as the handlers expect: the window
    // system's release before each repeated press would read as the key let
    // go and pressed anew (a long hold of the non-convert key as a tap that
    // turns the view back, a held zoom key as one zoom step per repeat).
    if (!handler || (!down && event->isAutoRepeat())) return false;
    uint16_t key = static_cast<uint16_t>(KeyCodeFromQt(event));
    // A key without a code is left to the widget, and since 0 also means "taken" after the
    // handler, it must not get that far.
    if (key == 0) return false;
    // A key event carries the modifiers but no mouse buttons, so those come from the application.
    handler(c, key, ShiftStateFromQt(event->modifiers(), QApplication::mouseButtons()));
    // A handler that clears the key takes it away from the control.
    return key == 0;
}

TFont::TFont(QWidget* widget)
    : Name([this] { return widget_->font().family().toStdString(); },
           [this](const std::string& v) {
               QFont f = widget_->font();
               f.setFamily(QString::fromStdString(v));
               widget_->setFont(f);
           }),
      Height([this] { return widget_->font().pixelSize() > 0 ? widget_->font().pixelSize()
                                                               : QFontInfo(widget_->font()).pixelSize(); },
             [this](const int& v) {
                 QFont f = widget_->font();
                 // Negative heights count by their size, so -12 sets 12 pixels; 0 becomes 1,
                 // because Qt refuses a pixel size below 1. Reading falls back on QFontInfo
                 // because a font set in points reports -1 pixels.
                 f.setPixelSize(std::max(1, v < 0 ? -v : v));
                 widget_->setFont(f);
             }),
      Bold([this] { return widget_->font().bold(); },
           [this](const bool& v) { QFont f = widget_->font(); f.setBold(v); widget_->setFont(f); }),
      Italic([this] { return widget_->font().italic(); },
             [this](const bool& v) { QFont f = widget_->font(); f.setItalic(v); widget_->setFont(f); }),
      Underline([this] { return widget_->font().underline(); },
                [this](const bool& v) { QFont f = widget_->font(); f.setUnderline(v); widget_->setFont(f); }),
      StrikeOut([this] { return widget_->font().strikeOut(); },
                [this](const bool& v) { QFont f = widget_->font(); f.setStrikeOut(v); widget_->setFont(f); }),
      Color([this] { return static_cast<uint32_t>(widget_->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF); },
            [this](const uint32_t& v) {
                QPalette p = widget_->palette();
                // Both text roles are set, since Qt widgets draw with one or the other: WindowText
                // on plain backgrounds, Text in entry fields and lists.
                p.setColor(QPalette::WindowText, QColor::fromRgb(v & 0xFFFFFF));
                p.setColor(QPalette::Text, QColor::fromRgb(v & 0xFFFFFF));
                widget_->setPalette(p);
            }),
      widget_(widget)
{
}

// Each bounds property changes one value and passes the other three on as they are: Width = 50 on
// a control at 10, 20 sized 30 by 40 calls SetBounds(10, 20, 50, 40). Visible reads the widget's
// own state, so a control that is not itself hidden reads true even while its parent is hidden.
TControl::TControl(QWidget* widget, TWinControl* parent)
    : Left([this] { int l, t, w, h; GetBounds(l, t, w, h); return l; },
           [this](const int& v) { int l, t, w, h; GetBounds(l, t, w, h); SetBounds(v, t, w, h); }),
      Top([this] { int l, t, w, h; GetBounds(l, t, w, h); return t; },
          [this](const int& v) { int l, t, w, h; GetBounds(l, t, w, h); SetBounds(l, v, w, h); }),
      Width([this] { int l, t, w, h; GetBounds(l, t, w, h); return w; },
            [this](const int& v) { int l, t, w, h; GetBounds(l, t, w, h); SetBounds(l, t, v, h); }),
      Height([this] { int l, t, w, h; GetBounds(l, t, w, h); return h; },
             [this](const int& v) { int l, t, w, h; GetBounds(l, t, w, h); SetBounds(l, t, w, v); }),
      ClientWidth([this] { return GetClientWidth(); }, [this](const int& v) { SetClientSize(v, GetClientHeight()); }),
      ClientHeight([this] { return GetClientHeight(); }, [this](const int& v) { SetClientSize(GetClientWidth(), v); }),
      Visible([this] { return !widget_->isHidden(); }, [this](const bool& v) { SetVisibleState(v); }),
      Enabled([this] { return widget_->isEnabled(); }, [this](const bool& v) { widget_->setEnabled(v); }),
      Caption([this] { return GetCaption(); }, [this](const std::string& v) { SetCaption(v); }),
      Hint([this] { return widget_->toolTip().toStdString(); },
           [this](const std::string& v) { widget_->setToolTip(QString::fromStdString(v)); }),
      Align([this] { return align_; },
            [this](const TAlign& v) {
                // Stored first, because RequestParentAlign decides by the new value.
                align_ = v;
                RequestParentAlign();
            }),
      Cursor([this] { return cursor_; },
             [this](const int& v) {
                 cursor_ = v;
                 widget_->setCursor(CursorFromIndex(v));
             }),
      TabStop([this] { return widget_->focusPolicy() & Qt::TabFocus; },
              [this](const bool& v) { widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus); }),
      Font(std::make_unique<TFont>(widget)),
      widget_(widget),
      parent_(parent)
{
    // The order of this list is the order in which AlignControls places controls of the same
    // alignment.
    if (parent_) parent_->controls_.push_back(this);
    SetInputWidget(widget);
}

TControl::~TControl()
{
    // Leaves the parent's list, so that no later layout reaches a control that is gone. parent_ is
    // already null if the parent was destroyed first.
    if (parent_) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    delete relay_;
}

void TControl::SetInputWidget(QWidget* input)
{
    // Deleting the old relay also removes it from the widget it filtered, so a second call moves
    // the input over instead of reporting events twice.
    if (relay_) delete relay_;
    relay_ = new TEventRelay(this);
    input_ = input;
    input->installEventFilter(relay_);
}

TForm* TControl::OwnerForm() const
{
    // The search starts at the control itself, so a form gives itself; a chain without a form
    // gives null.
    for (const TControl* c = this; c; c = c->parent_) {
        if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(c))) return form;
    }
    return nullptr;
}

int TControl::GetClientWidth() const { return widget_->width(); }
int TControl::GetClientHeight() const { return widget_->height(); }

// Here the client area is the whole widget, so the client size is passed on as the outer size.
void TControl::SetClientSize(int width, int height) { SetBounds(widget_->x(), widget_->y(), width, height); }

void TControl::GetBounds(int& left, int& top, int& width, int& height) const
{
    left = widget_->x();
    top = widget_->y();
    width = widget_->width();
    height = widget_->height();
}

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    // Negative sizes become 0. No layout is asked for here; SetBounds adds that.
    widget_->setGeometry(left, top, std::max(width, 0), std::max(height, 0));
}

void TControl::SetVisibleState(bool visible)
{
    widget_->setVisible(visible);
    // Hidden controls take no room in AlignControls, so the siblings must close the gap or make
    // way again.
    RequestParentAlign();
}

void TControl::Show() { Visible = true; }
void TControl::Hide() { Visible = false; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    ApplyBounds(left, top, width, height);
    // For an aligned control the parent has the last word: an alTop control keeps the height given
    // here, while its left, top and width are set by the layout.
    RequestParentAlign();
}

void TControl::SetFocus() { widget_->setFocus(Qt::OtherFocusReason); }
void TControl::Repaint() { widget_->repaint(); }

TPoint TControl::ClientToScreen(TPoint p) const
{
    // Measured from the input widget, the same origin as the positions the mouse handlers get.
    QPoint g = input_->mapToGlobal(QPoint(p.X, p.Y));
    return {g.x(), g.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    QPoint c = input_->mapFromGlobal(QPoint(p.X, p.Y));
    return {c.x(), c.y()};
}

void TControl::RequestParentAlign()
{
    // Controls with alNone are outside the layout, so moving one disturbs no sibling.
    if (parent_ && align_ != alNone) parent_->AlignControls();
}

TWinControl::TWinControl(QWidget* widget, TWinControl* parent) : TControl(widget, parent) {}

TWinControl::~TWinControl()
{
    // Qt deletes the children after this part of the object is gone; they
    // must not reach back into it.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::AlignControls()
{
    // Placing a child can run its OnResize, and a handler that sets bounds there would ask for
    // this layout again; such requests are dropped while one is under way.
    if (aligning_) return;
    aligning_ = true;
    QWidget* client = ClientWidget();
    // The rectangle still free. In a client of 200 by 100, an alTop control 20 high gets 0, 0,
    // 200, 20; an alLeft one 50 wide then gets 0, 20, 50, 80; and alClient gets the rest: 50, 20,
    // 150, 80.
    int left = 0, top = 0, right = client->width(), bottom = client->height();
    // Top first, then bottom, left, right, and the client control last, each
    // group in creation order.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->align_ != pass || c->widget_->isHidden()) continue;
            QWidget* w = c->widget_;
            // Strips that together exceed the client leave a size of 0, not a negative one.
            int width = std::max(right - left, 0), height = std::max(bottom - top, 0);
            switch (pass) {
            case alTop:
                w->setGeometry(left, top, width, w->height());
                top += w->height();
                break;
            case alBottom:
                w->setGeometry(left, bottom - w->height(), width, w->height());
                bottom -= w->height();
                break;
            case alLeft:
                w->setGeometry(left, top, w->width(), height);
                left += w->width();
                break;
            case alRight:
                w->setGeometry(right - w->width(), top, w->width(), height);
                right -= w->width();
                break;
            default:
                // Nothing is taken off the free rectangle, so several alClient controls get the
                // same place.
                w->setGeometry(left, top, width, height);
                break;
            }
        }
    }
    // Gets what the four edges left over, including the part that alClient controls cover. The
    // guard is still set, so layout requests made from within it are dropped too.
    PlaceRemainder(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    aligning_ = false;
}

}  // namespace vorn
