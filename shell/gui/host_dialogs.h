#pragma once
#include <string>

namespace vorn {

class TForm;

// The program's message box for a window of the shell (codes of
// platform/system_hooks.h). The main window still calls it under this name;
// everything else calls ShowMessageBox itself.
int AskMessageBox(TForm* owner, const std::string& text, int icon, int buttons);

}  // namespace vorn
