#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/property.h"

class QEvent;

namespace vorn {

class TForm;

// Before the QApplication exists: windows run in device pixels (Qt's scale
// factor pinned to 1), and the Windows font names the windows ask for map to
// installed fonts through fontconfig.
void PrepareWindowSystem();

// After the QApplication exists: numbers in the C locale's form whatever
// the user's locale, the application object and the application-wide
// services of the window layer (key state, pen tablet, clipboard, cursor,
// message pump and message-box hooks).
void InstallWindowLayer();

// Code of a window-system event as the message hook gets it: this base plus
// the event's type. The pen's own messages keep their codes (kWtPacket,
// kWtProximity in platform/tablet_input.h), which lie below it.
constexpr uint32_t kMsgWindowEvent = 0x10000;

// One message as the application's message hook sees it.
struct TMsg {
    QObject* hwnd = nullptr;  // the receiver; null for a pen message
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    QEvent* event = nullptr;  // the window-system event; null for a pen message
};

// Handled true keeps the event from its receiver.
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
// Done false asks to be called again at once instead of waiting for the
// next message.
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// The running program: its forms in the order they were made, the message
// loop with its idle handler and message hook, and the application title.
class TApplication : public QObject, public TObject {
public:
    explicit TApplication(QObject* parent = nullptr);
    ~TApplication() override;

    // The program's name as the desktop shows it and as message boxes
    // without a caption of their own show it.
    TProperty<std::string> Title;
    TReadProperty<bool> Terminated;

    // Runs whenever the loop has handled every waiting message.
    TIdleEvent OnIdle;
    // Sees every message of the program before its receiver does, the pen's
    // messages included.
    TMessageEvent OnMessage;

    // Makes a form and hands it to the application: the form class's
    // constructor builds its controls, the reference is set, then the form's
    // OnCreate runs, so later forms' create handlers find every earlier form
    // made. The first form made is the main window.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        reference = new TFormClass;
        AddForm(reference);
    }
    // Keeps a form to be made later, in the order given, after every form
    // made at once: once each window shown when Run starts has painted its
    // first frame, or before the first key, mouse button, wheel, close or
    // drop reaches any window, whichever comes first (MakeLaterForms at
    // once). The reference stays null until then.
    template <class TFormClass>
    void CreateFormLater(TFormClass*& reference)
    {
        later_.push_back([this, &reference] { CreateForm(reference); });
    }
    // Makes every form kept by CreateFormLater, then runs OnLaterFormsMade
    // with them, oldest first; nothing when none waits.
    void MakeLaterForms();
    bool LaterFormsWaiting() const { return !later_.empty(); }
    std::function<void(const std::vector<TForm*>& Made)> OnLaterFormsMade;

    TForm* MainForm() const;
    // The forms CreateForm made that still exist, oldest first.
    std::vector<TForm*> Forms() const;

    // Shows the main window and handles messages until the main window
    // closes or Terminate is called; then destroys the forms, newest first.
    // Forms kept for later are made once the windows shown have painted.
    void Run();
    // Handles every message that waits, then returns (no idle handling).
    void ProcessMessages();
    // Ends the loop of Run once the current message is handled.
    void Terminate();
    // Destroys the forms that CreateForm made and that still exist, newest
    // first; forms kept for later are no longer made.
    void DestroyForms();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddForm(TForm* form);
    bool Deliver(TMsg& msg);
    // Notes the first painting of the windows shown; once all have painted,
    // the forms kept for later are made as soon as the loop is free.
    void WatchFirstPaint(QObject* watched, QEvent* event);

    std::vector<QPointer<TForm>> forms_;
    std::vector<std::function<void()>> later_;
    // The shown windows whose first frame is still to be painted.
    std::vector<QPointer<QWidget>> unpainted_;
    bool terminated_ = false;
};

// The application object, made by InstallWindowLayer; null before.
extern TApplication* Application;

}  // namespace vorn
