#pragma once
#include <functional>

#include "foundation/progress.h"

namespace vorn {

// The progress window of long operations. The window layer installs the real
// window; without it the calls do nothing and the callback is empty, so the
// operations run without a display.
struct TProgressWindowHooks {
    std::function<void(bool cancellable)> begin;
    std::function<void()> end;
    TProgressProc callback;
};

void InstallProgressWindow(const TProgressWindowHooks& hooks);

// Shows the window (with its cancel button only when cancellable) for the
// operation that follows, and hides it again.
void BeginProgress(bool cancellable);
void EndProgress();
// The callback that long operations receive as their progress argument.
TProgressProc GetProgressCallback();

}  // namespace vorn
