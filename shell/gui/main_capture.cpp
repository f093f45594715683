// The main window's recording and capture commands: File > recording
// (begin, end) and File > capture (the desktop five seconds later, a
// capture device).
#include <ctime>

#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "shell/captured_document.h"
#include "shell/desktop_snapshot.h"
#include "shell/gui/capture_win.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/movie_win.h"
#include "shell/gui/shell_document_host.h"

namespace vorn {

namespace {

// The recording file's first name: the local date and time, YYYYMMDD_HHMMSS.
std::string RecordingFileName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A four-digit year gives 15 characters, so the 32 bytes hold the name and its terminator. The
    // name has no extension; the dialog's DefaultExt covers that.
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d_%H%M%S", &local);
    return name;
}

}  // namespace

void TMainForm::BuildMovieItems()
{
    FileMovieItem = AddItem(FileItem, "デスクトップの録画(&M)");
    FileMovieBeginItem = AddItem(FileMovieItem, "録画の開始(&B)...", Handler(this, &TMainForm::FileMovieBeginItemClick));
    FileMovieEndItem = AddItem(FileMovieItem, "録画の終了(&E)", Handler(this, &TMainForm::FileMovieEndItemClick));
    // Nothing is being recorded when the menu is built. Later EnableMovieItems sets both items
    // from Recording(), so exactly one of the two is enabled.
    FileMovieEndItem->Enabled = false;
}

void TMainForm::BuildCaptureItems()
{
    FileCaptureItem = AddItem(FileItem, "キャプチャ(&C)");
    FileCaptureDesktopItem = AddItem(FileCaptureItem, "デスクトップ画面を5秒後にキャプチャ(&D)",
                                     Handler(this, &TMainForm::FileCaptureDesktopItemClick));
    FileCaptureDeviceItem = AddItem(FileCaptureItem, "デバイスからの入力(&V)...",
                                    Handler(this, &TMainForm::FileCaptureDeviceItemClick));
}

void TMainForm::EnableMovieItems()
{
    FileMovieBeginItem->Enabled = !Recording();
    FileMovieEndItem->Enabled = Recording();
}

// Replaces recorder_ with a new one bound to the current desktop_, which is dereferenced here and
// so must be set first. The hooks capture this, so the recorder must not be used after the form is
// gone.
void TMainForm::MakeRecorder()
{
    TRecorderHooks hooks;
    hooks.isOwnWindowActive = [this] { return IsOwnWindowActive(); };
    // The hourglass lasts as long as the wait. With RecordingWait unset the hook returns at once,
    // without any delay.
    hooks.wait = [this](uint32_t ms) {
        CWait wait;
        if (RecordingWait) RecordingWait(ms);
    };
    hooks.message = [this](const std::string& text, bool warning) {
        ShowMessageBox(this, text, warning ? kMbIconWarning : kMbIconInformation, kMbOk);
    };
    hooks.status = [this](const std::string& text) { SetStatusText(0, text); };
    recorder_ = std::make_unique<CDesktopRecorder>(AviEncoder, DefaultCursorImage, *desktop_, std::move(hooks));
}

// Ignored during a recording, since MakeRecorder would replace the recorder at work. Only the
// address is kept, so the caller's desktop must outlive its use here. The settings window gets the
// same source as the recorder.
void TMainForm::UseDesktop(IDesktopSource& desktop)
{
    if (Recording()) return;
    desktop_ = &desktop;
    MakeRecorder();
    if (FormMovie) FormMovie->Desktop = &desktop;
}

void TMainForm::FileMovieBeginItemClick(TObject*)
{
    BeginRecording();
    RefreshAfterCommand();
}

// Asks for the settings, checks them, asks for the file and only then starts the recorder. Leaving
// at an earlier step starts nothing and leaves OnIdle as it was.
void TMainForm::BeginRecording()
{
    if (Recording() || !FormMovie || FormMovie->ShowModal() != mrOk) return;
    // A field that holds no integer is named before a file is asked for.
    TRecordingArea area;
    std::string badField;
    if (!FormMovie->GetSettings(area, badField)) {
        ShowMessageBox(this, RecordingFieldText(badField), kMbIconWarning, kMbOk);
        return;
    }
    TSaveDialog dialog;
    dialog.Owner = this;
    dialog.DefaultExt = "avi";
    dialog.Filter = "AVI (*.avi)|*.avi";
    dialog.FileName = RecordingFileName();
    if (!dialog.Execute()) return;
    const TRecordingFields fields = FormMovie->Fields();
    // The idle handler is installed only after a successful Begin. From then on RecordIdle drives
    // the frames.
    if (recorder_->Begin(area, fields.scale, fields.activeOnly, dialog.FileName) && Application)
        Application->OnIdle = Handler(this, &TMainForm::RecordIdle);
}

void TMainForm::FileMovieEndItemClick(TObject*)
{
    StopRecording();
    RefreshAfterCommand();
}

void TMainForm::RecordFrame() { recorder_->RecordFrame(); }

// Does nothing without a recording, so it can be called at any time. The idle handler goes as
// well, or RecordIdle would be called once more on a stopped recorder.
void TMainForm::StopRecording()
{
    if (!Recording()) return;
    recorder_->Stop();
    if (Application) Application->OnIdle = nullptr;
}

// Takes one frame for each idle call. Done = false asks for the next call without waiting for new
// input. If the recording has ended during the frame, the handler removes itself.
void TMainForm::RecordIdle(TObject*, bool& Done)
{
    Done = false;
    RecordFrame();
    if (!Recording() && Application) Application->OnIdle = nullptr;
}

void TMainForm::FileCaptureDesktopItemClick(TObject*)
{
    // Chosen again while the delay runs, the picture keeps its first moment:
    // enabling a running timer would start its delay anew.
    if (!TimerCapture->Enabled()) TimerCapture->Enabled = true;
    RefreshAfterCommand();
}

void TMainForm::TimerCaptureTimer(TObject*)
{
    // Makes each start fire once; only the busy branch below starts the timer again. After a
    // failed snapshot it stays off until the command is chosen anew.
    TimerCapture->Enabled = false;
    CWait wait;
    // The picture is of the screen as the delay left it, a dialog open then
    // included.
    if (!snapshotTaken_) {
        snapshotTaken_ = TakeDesktopSnapshot(*host_, *desktop_, snapshot_);
        if (!snapshotTaken_) return;
    }
    // The picture is already held in snapshot_, so the retries only wait for a moment when a
    // document can be opened. As the timer is enabled meanwhile, choosing the command again
    // changes nothing.
    if (BusyForNewDocument()) {
        TimerCapture->Interval = kSnapshotRetryMs;
        TimerCapture->Enabled = true;
        return;
    }
    // Undoes the short retry interval, so that the next choice waits the full delay again.
    TimerCapture->Interval = kCaptureDelayMs;
    snapshotTaken_ = false;
    NewDocumentFromCapture(*host_, snapshot_);
    // The picture's memory goes back; one pixel needs none worth reporting.
    static_cast<void>(snapshot_.Create(1, 1));
}

void TMainForm::FileCaptureDeviceItemClick(TObject*)
{
    CaptureFromDevice();
    RefreshAfterCommand();
}

void TMainForm::CaptureFromDevice()
{
    if (!FormCapture) return;
    bool started = false;
    {
        // The block ends the hourglass before the dialog opens.
        CWait wait;
        started = FormCapture->StartCapture();
    }
    if (!started) return;
    if (FormCapture->ShowModal() == mrOk && !FormCapture->Capture.Failed()) {
        CImage32 picture;
        // The frame is copied while the device still runs, because StopCapture comes last. If the
        // copy fails no document is made, but the capture is still stopped, as it is after a
        // cancelled dialog.
        if (picture.CopyFrom(FormCapture->Capture.Frame())) NewDocumentFromCapture(*host_, picture);
    }
    CWait wait;
    FormCapture->StopCapture();
}

}  // namespace vorn
