#pragma once
#include "foundation/progress.h"
#include "platform/gui/form.h"
#include "shell/progress_state.h"

namespace vorn {

class TBitBtn;
class TProgressBar;
class TStatusBar;

// The small stay-on-top window of long operations: a bar, a status line and
// a Cancel button. Its visibility is the program-wide sign that a long
// operation runs.
class TFormProgress : public TForm {
public:
    TFormProgress();

    TProgressBar* ProgressBar;
    TStatusBar* StatusBar;
    TBitBtn* BitBtnCancel;
    CProgressState state;

    void FormCreate(TObject* Sender);
    void BitBtnCancelClick(TObject* Sender);
    // The callback of long operations: false once the user has cancelled.
    bool ProgressProc(TProgressInfo info);
    void Begin(bool cancellable);
    void End();
    // Disables Cancel and handles the waiting messages once (visible only).
    void LockCancel();
};

extern TFormProgress* FormProgress;

// Routes the engine's progress calls (foundation/progress_window.h) to the
// window.
void InstallProgressWindowHooks();
// True while the progress window shows.
bool IsProgressWindowVisible();
void LockProgressCancel();

}  // namespace vorn
