#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/property.h"

class QWidget;
class QObject;

namespace vorn {

class TWinControl;
class TForm;
class TEventRelay;

// The root of everything that raises events; handlers receive it as Sender.
class TObject {
public:
    virtual ~TObject() = default;
    std::string Name;
    int Tag = 0;
};

enum TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

enum TShiftStateItem : unsigned {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};

// The modifier keys and mouse buttons held with an event.
struct TShiftState {
    unsigned bits = 0;
    bool Contains(TShiftStateItem item) const { return (bits & item) != 0; }
    bool Empty() const { return bits == 0; }
};

struct TPoint {
    int X = 0, Y = 0;
};

// How a control takes its place inside its parent: stacked along one side
// with its own height (top, bottom) or width (left, right), or filling what
// the others leave (client); absolute position otherwise.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is the key code (see platform/key_state.h); setting it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// Binds a handler method of a window to an event: `Button->OnClick =
// Handler(this, &TFormLayer::ButtonClick)`.
template <class C, class... A>
std::function<void(A...)> Handler(C* object, void (C::*method)(A...))
{
    return [object, method](A... args) { (object->*method)(std::forward<A>(args)...); };
}

// Face, height in pixels and style of a control's text.
class TFont {
public:
    explicit TFont(QWidget* widget);
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    TProperty<std::string> Name;
    TProperty<int> Height;  // pixels
    TProperty<bool> Bold;
    TProperty<bool> Italic;
    TProperty<bool> Underline;
    TProperty<bool> StrikeOut;
    TProperty<uint32_t> Color;  // 0x00RRGGBB

private:
    QWidget* widget_;
};

// A visible element of a window. Each control wraps one Qt widget (it is that
// widget: every control class derives from its Qt widget and from TControl),
// so Qt's parent chain owns and deletes it with its window.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    ~TControl() override;

    QWidget* Widget() const { return widget_; }
    // The widget whose mouse and key events are the control's.
    QWidget* InputWidget() const { return input_; }
    // The form the control lies on (itself for a form).
    TForm* OwnerForm() const;

    TProperty<int> Left;
    TProperty<int> Top;
    TProperty<int> Width;
    TProperty<int> Height;
    TProperty<int> ClientWidth;
    TProperty<int> ClientHeight;
    TProperty<bool> Visible;
    TProperty<bool> Enabled;
    TProperty<std::string> Caption;
    TProperty<std::string> Hint;
    TProperty<TAlign> Align;
    // Index into the screen's cursor table (0 the default arrow).
    TProperty<int> Cursor;
    TProperty<bool> TabStop;
    std::unique_ptr<TFont> Font;

    void Show();
    void Hide();
    void SetBounds(int left, int top, int width, int height);
    void SetFocus();
    void Repaint();
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    // A held key repeats OnKeyDown; OnKeyUp comes once, when it is let go.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnResize;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Hooks for the window layer itself (a control whose click comes from its
    // own signal turns off the one made from mouse presses).
    void SetClickFromMouse(bool on) { clickFromMouse_ = on; }
    bool ClickFromMouse() const { return clickFromMouse_; }

protected:
    // `widget` is the control itself as a Qt widget; `input` the widget whose
    // mouse and key events are the control's (the client area of a form).
    TControl(QWidget* widget, TWinControl* parent);
    void SetInputWidget(QWidget* input);

    virtual std::string GetCaption() const { return std::string(); }
    virtual void SetCaption(const std::string&) {}
    virtual int GetClientWidth() const;
    virtual int GetClientHeight() const;
    virtual void SetClientSize(int width, int height);
    virtual void SetVisibleState(bool visible);
    virtual void GetBounds(int& left, int& top, int& width, int& height) const;
    virtual void ApplyBounds(int left, int top, int width, int height);

    // The layout of aligned controls is redone after size, alignment and
    // visibility changes.
    void RequestParentAlign();

private:
    friend class TWinControl;
    friend class TEventRelay;

    QWidget* widget_;
    QWidget* input_ = nullptr;
    TWinControl* parent_;
    TAlign align_ = alNone;
    int cursor_ = 0;
    bool clickFromMouse_ = true;
    TEventRelay* relay_ = nullptr;
};

// A control that holds other controls and lays out the aligned ones.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    // Where child controls live (a form's client area, a panel).
    virtual QWidget* ClientWidget() const { return Widget(); }
    TControl* Controls(int index) const { return controls_.at(index); }

    // Places the aligned children; run on every resize of the client area.
    void AlignControls();

protected:
    TWinControl(QWidget* widget, TWinControl* parent);
    // Receives what the aligned controls leave of the client area.
    virtual void PlaceRemainder(int /*left*/, int /*top*/, int /*width*/, int /*height*/) {}

private:
    friend class TControl;
    std::vector<TControl*> controls_;
    bool aligning_ = false;
};

// The Qt widget that children of a control get as their parent (null: none).
QWidget* ParentWidgetOf(TWinControl* parent);

// Converts a Qt keyboard modifier and button state into a shift state.
TShiftState ShiftStateFromQt(unsigned modifiers, unsigned buttons);

}  // namespace vorn
