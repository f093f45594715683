/*
 * Forwards an input controller's progress calls to the program-wide functions of the same names;
 * the vorn:: qualifier keeps each method from calling itself.
 */
#include "shell/gui/shell_controller_host.h"

#include "foundation/progress_window.h"
#include "shell/gui/progress_win.h"

namespace vorn {

void CShellControllerHost::BeginProgress(bool cancellable) { vorn::BeginProgress(cancellable); }

void CShellControllerHost::LockProgressCancel() { vorn::LockProgressCancel(); }

void CShellControllerHost::EndProgress() { vorn::EndProgress(); }

TProgressProc CShellControllerHost::GetProgressCallback() { return vorn::GetProgressCallback(); }

}  // namespace vorn
