#include "platform/gui/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>

#include <cstdlib>
#include <memory>

#include "platform/font_aliases.h"
#include "platform/gui/clipboard_qt.h"
#include "platform/gui/cursors.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/key_state_filter.h"
#include "platform/gui/tablet_observer.h"
#include "platform/gui/tool_window_focus.h"
#include "platform/system_hooks.h"
#include "platform/tablet_input.h"

namespace vorn {

TApplication* Application = nullptr;

void PrepareWindowSystem()
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    InstallFontAliases();
}

void InstallWindowLayer()
{
    // The application's message hook is installed first so that it runs
    // last, after the key state and the pen have taken each event.
    new TApplication(qApp);
    qApp->installEventFilter(new TKeyStateFilter(qApp));
    qApp->installEventFilter(new TTabletObserver(qApp));
    qApp->installEventFilter(new TToolWindowFocus(qApp));
    SetClipboardBackend(std::make_shared<CQtClipboard>());

    TSystemHooks hooks;
    hooks.pumpMessages = [] {
        if (Application) Application->ProcessMessages();
    };
    hooks.beginWaitCursor = [] {
        TCursorHandle previous = GetScreenCursor();
        SetScreenCursorOverride(crHourGlass);
        return previous;
    };
    hooks.endWaitCursor = [](TCursorHandle previous) { SetScreenCursorOverride(static_cast<int>(previous)); };
    hooks.showMessageBox = [](TWindowHandle owner, const std::string& caption, const std::string& text, int icon,
                              int buttons) {
        return ShowMessageBoxDialog(static_cast<TForm*>(owner), caption, text, icon, buttons);
    };
    InstallSystemHooks(hooks);
}

TApplication::TApplication(QObject* parent)
    : QObject(parent),
      Title([] { return QCoreApplication::applicationName().toStdString(); },
            [](const std::string& v) {
                QCoreApplication::setApplicationName(QString::fromStdString(v));
                // The caption of every message box that names none.
                SetAppTitle(v);
            }),
      Terminated([this] { return terminated_; })
{
    Application = this;
    if (qApp) qApp->installEventFilter(this);
    // The pen's reports reach the message hook as the pen's own messages;
    // the packet itself waits in the tablet input.
    GetTabletInput().SetListener([this](bool packet) {
        TMsg msg;
        msg.message = packet ? kWtPacket : kWtProximity;
        msg.lParam = packet ? 0 : (GetTabletInput().PenInRange() ? 0x00010001 : 0);
        Deliver(msg);
    });
}

TApplication::~TApplication()
{
    GetTabletInput().SetListener(nullptr);
    if (Application == this) Application = nullptr;
}

void TApplication::AddForm(TForm* form)
{
    if (!GetMainForm()) SetMainForm(form);
    forms_.emplace_back(form);
    form->DoCreate();
}

TForm* TApplication::MainForm() const { return GetMainForm(); }

std::vector<TForm*> TApplication::Forms() const
{
    std::vector<TForm*> out;
    for (const QPointer<TForm>& form : forms_) {
        if (form) out.push_back(form.data());
    }
    return out;
}

bool TApplication::Deliver(TMsg& msg)
{
    bool handled = false;
    if (OnMessage) OnMessage(msg, handled);
    return handled;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (!OnMessage) return false;
    TMsg msg;
    msg.hwnd = watched;
    msg.message = kMsgWindowEvent + static_cast<uint32_t>(event->type());
    msg.event = event;
    return Deliver(msg);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Run()
{
    if (TForm* main = MainForm()) main->Show();
    while (!terminated_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Windows released at this level go now, not in the middle of a
        // later handler.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (terminated_) break;
        bool done = true;
        if (OnIdle) OnIdle(this, done);
        if (done && !terminated_) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    DestroyForms();
    terminated_ = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void TApplication::DestroyForms()
{
    while (!forms_.empty()) {
        QPointer<TForm> form = forms_.back();
        forms_.pop_back();
        delete form.data();
    }
}

}  // namespace vorn
