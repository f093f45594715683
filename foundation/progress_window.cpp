/*
 * Keeps one program-wide set of hooks and forwards calls to those that are set.
 */
#include "foundation/progress_window.h"

namespace vorn {

namespace {

TProgressWindowHooks& Hooks()
{
    // Built on first use, so it is ready even during static initialisation.
    static TProgressWindowHooks hooks;
    return hooks;
}

}  // namespace

void InstallProgressWindow(const TProgressWindowHooks& hooks) { Hooks() = hooks; }

void BeginProgress(bool cancellable)
{
    if (Hooks().begin) Hooks().begin(cancellable);
}

void EndProgress()
{
    if (Hooks().end) Hooks().end();
}

TProgressProc GetProgressCallback() { return Hooks().callback; }

}  // namespace vorn
