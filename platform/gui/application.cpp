#include "platform/gui/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "platform/font_aliases.h"
#include "platform/gui/clipboard_qt.h"
#include "platform/gui/cursors.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/key_state_filter.h"
#include "platform/gui/modal_release.h"
#include "platform/gui/popup_escape_guard.h"
#include "platform/gui/tablet_observer.h"
#include "platform/gui/tool_window_focus.h"
#include "platform/system_hooks.h"
#include "platform/tablet_input.h"

namespace vorn {

TApplication* Application = nullptr;

namespace {

// Forms kept for later are made by then even when a shown window never
// paints (one placed off every screen). On a busy machine the windows take
// over a second to reach the screen, so it waits longer than that; a form
// asked for sooner is made at the asking anyway.
constexpr int kLaterFormsLatestMs = 3000;

// Whether an event starts something a person asked for, which may reach
// any form.
bool StartsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::Drop: return true;
    default: return false;
    }
}

}  // namespace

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
    // The application object has just set the process locale to the
    // user's. Numbers are read and written as text everywhere (the settings
    // file, the dialogs' fields, the status lines, scripts, vector files),
    // and with a decimal comma the C library would read "0.5" as 0 and
    // write 0.5 as "0,50".
    std::setlocale(LC_NUMERIC, "C");
    // The application's message hook is installed first so that it runs
    // last, after the key state and the pen have taken each event.
    new TApplication(qApp);
    qApp->installEventFilter(new TKeyStateFilter(qApp));
    qApp->installEventFilter(new TTabletObserver(qApp));
    qApp->installEventFilter(new TToolWindowFocus(qApp));
    qApp->installEventFilter(new TPopupEscapeGuard(qApp));
    qApp->installEventFilter(new TModalBlockWatch(qApp));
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

void TApplication::MakeLaterForms()
{
    if (later_.empty()) return;
    std::vector<std::function<void()>> makers;
    makers.swap(later_);
    unpainted_.clear();
    const size_t first = forms_.size();
    for (const auto& make : makers) make();
    std::vector<TForm*> made;
    for (size_t i = first; i < forms_.size(); ++i) {
        if (forms_[i]) made.push_back(forms_[i].data());
    }
    if (OnLaterFormsMade) OnLaterFormsMade(made);
}

void TApplication::WatchFirstPaint(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || unpainted_.empty() || !watched->isWidgetType()) return;
    // A window drawn before it is on the screen has not been seen yet.
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) return;
    unpainted_.erase(std::remove_if(unpainted_.begin(), unpainted_.end(),
                                    [window](const QPointer<QWidget>& w) { return !w || w == window; }),
                     unpainted_.end());
    if (unpainted_.empty()) QTimer::singleShot(0, this, [this] { MakeLaterForms(); });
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
    if (!later_.empty()) {
        if (StartsInput(event->type()))
            MakeLaterForms();
        else
            WatchFirstPaint(watched, event);
    }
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
    if (!later_.empty()) {
        for (const QPointer<TForm>& form : forms_) {
            if (form && form->isVisible()) unpainted_.emplace_back(form.data());
        }
        if (unpainted_.empty()) QTimer::singleShot(0, this, [this] { MakeLaterForms(); });
        QTimer::singleShot(kLaterFormsLatestMs, this, [this] { MakeLaterForms(); });
    }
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
    later_.clear();
    unpainted_.clear();
    while (!forms_.empty()) {
        QPointer<TForm> form = forms_.back();
        forms_.pop_back();
        delete form.data();
    }
}

}  // namespace vorn
