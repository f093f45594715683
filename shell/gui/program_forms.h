#pragma once

namespace vorn {

// Installs the program's services (interface texts, clipboard picture
// codec, progress window) and makes every window in the fixed start-up
// order: the main window first, the start-up finisher last. Needs the
// window layer (InstallWindowLayer).
void CreateProgramForms();

// Destroys the windows and clears their global pointers (tests).
void DestroyProgramForms();

}  // namespace vorn
