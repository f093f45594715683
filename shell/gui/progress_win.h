#pragma once
#include <QPointer>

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
    // The window stays until the operation ends: closing it from its title
    // bar asks to stop, as Cancel does, when Cancel is enabled.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // The callback of long operations: false once the user has cancelled.
    bool ProgressProc(TProgressInfo info);
    void Begin(bool cancellable);
    void End();
    // Disables Cancel and handles the waiting messages once (visible only).
    void LockCancel();

private:
    // Shows the window as the only one that takes the mouse and the keys.
    // The operation pumps the events so that the window repaints and Cancel
    // can be pressed; a click or a key in any other window would change the
    // document it is reading or writing (a layer deleted or moved under a
    // save, a stroke under a print), and a save would count the change as
    // saved.
    void ShowOverTheProgram();

    // The window that was active when the operation began: the activation
    // goes back to it when this window closes.
    QPointer<QWidget> returnTo_;
};

extern TFormProgress* FormProgress;

// Routes the engine's progress calls (foundation/progress_window.h) to the
// window.
void InstallProgressWindowHooks();
// True while the progress window shows.
bool IsProgressWindowVisible();
void LockProgressCancel();

}  // namespace vorn
