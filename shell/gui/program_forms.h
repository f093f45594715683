#pragma once

namespace vorn {

// When the dialogs (every window not shown at start) are made: with the
// other windows, or once the windows shown at start have painted their
// first frame (TApplication::CreateFormLater), so that a person sees them
// sooner; a dialog asked for before then is made first.
enum class TDialogTiming { kAtOnce, kAfterFirstFrame };

// Installs the program's services (interface texts, clipboard picture
// codec, progress window) and makes every window in the fixed start-up
// order: the main window first, then the windows shown at start, the
// start-up finisher, and the dialogs. Needs the window layer
// (InstallWindowLayer).
void CreateProgramForms(TDialogTiming timing = TDialogTiming::kAtOnce);

// Destroys the windows and clears their global pointers (tests).
void DestroyProgramForms();

}  // namespace vorn
