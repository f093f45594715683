#include "shell/gui/progress_win.h"

#include <QApplication>

#include "foundation/progress_window.h"
#include "platform/gui/application.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"

namespace vorn {

TFormProgress* FormProgress = nullptr;

namespace {

TCursorHandle savedCursor = 0;

}  // namespace

TFormProgress::TFormProgress() : TForm(fsStayOnTop)
{
    Name = "FormProgress";
    Caption = "処理中です...";
    BorderStyle = bsDialog;
    // Minimised, it would take the main window with it while the program
    // waits for the operation; it is ended by Cancel or by the operation.
    BorderIcons = false;
    Position = poScreenCenter;
    // A box shown under it (a script's) leaves Cancel usable.
    KeepsWorkingUnderBoxes = true;
    ClientWidth = 319;
    ClientHeight = 56;
    ProgressBar = new TProgressBar(this);
    ProgressBar->SetBounds(8, 8, 220, 17);
    ProgressBar->Min = 0;
    ProgressBar->Max = CProgressState::kBarMax;
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(236, 4, 75, 25);
    BitBtnCancel->Caption = "中断";
    BitBtnCancel->OnClick = Handler(this, &TFormProgress::BitBtnCancelClick);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    OnCreate = Handler(this, &TFormProgress::FormCreate);
    OnCloseQuery = Handler(this, &TFormProgress::FormCloseQuery);
}

void TFormProgress::FormCreate(TObject*)
{
    state = CProgressState();
}

void TFormProgress::BitBtnCancelClick(TObject*) { state.cancelled = true; }

void TFormProgress::FormCloseQuery(TObject*, bool& CanClose)
{
    // Hidden, the window would no longer hold the program back from the
    // documents the operation reads or writes, nor show the way to stop it.
    CanClose = false;
    if (BitBtnCancel->Enabled()) state.cancelled = true;
}

bool TFormProgress::ProgressProc(TProgressInfo info)
{
    const TProgressUpdate u = state.Report(info, GetTickMs(), Visible());
    if (!u.proceed) return false;
    if (u.show) ShowOverTheProgram();
    if (u.setBar) ProgressBar->Position = u.bar;
    if (Visible()) {
        if (StatusBar->SimpleText() != u.text) StatusBar->SimpleText = u.text;
        Repaint();
        Application->ProcessMessages();
    }
    return true;
}

void TFormProgress::Begin(bool cancellable)
{
    savedCursor = BeginWaitCursor();
    returnTo_ = QApplication::activeWindow();
    state.ResetClock(GetTickMs());
    BitBtnCancel->Enabled = cancellable;
    if (!cancellable) ShowOverTheProgram();
}

void TFormProgress::End()
{
    // Once shown, this window took the activation (a press of Cancel does
    // too). Hidden, it would leave the program without an active window, and
    // a box the operation's end shows (a script's failure report) would go
    // with the main window, under the stay-on-top window the operation was
    // started from (the script manager), unseen.
    const bool wasActive = isActiveWindow();
    Hide();
    setWindowModality(Qt::NonModal);
    if (wasActive && returnTo_ && returnTo_->isVisible()) {
        QApplication::setActiveWindow(returnTo_);
        returnTo_->activateWindow();
    }
    returnTo_ = nullptr;
    EndWaitCursor(savedCursor);
}

void TFormProgress::ShowOverTheProgram()
{
    setWindowModality(Qt::ApplicationModal);
    Show();
}

void TFormProgress::LockCancel()
{
    if (!Visible()) return;
    BitBtnCancel->Enabled = false;
    Application->ProcessMessages();
}

void InstallProgressWindowHooks()
{
    TProgressWindowHooks hooks;
    hooks.begin = [](bool cancellable) {
        if (FormProgress) FormProgress->Begin(cancellable);
    };
    hooks.end = [] {
        if (FormProgress) FormProgress->End();
    };
    hooks.callback = [](TProgressInfo info) { return FormProgress ? FormProgress->ProgressProc(info) : true; };
    InstallProgressWindow(hooks);
}

bool IsProgressWindowVisible() { return FormProgress && FormProgress->Visible(); }

void LockProgressCancel()
{
    if (FormProgress) FormProgress->LockCancel();
}

}  // namespace vorn
