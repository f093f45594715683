#include "shell/gui/host_dialogs.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/system_hooks.h"

namespace vorn {

bool AskSavePath(TForm* owner, const std::string& filter, const std::string& folder, const std::string& fileName,
                 const std::string& defaultExtension, int& filterIndex, std::string& chosen)
{
    TSaveDialog dialog;
    dialog.Owner = owner;
    dialog.Filter = filter;
    dialog.FilterIndex = filterIndex;
    dialog.InitialDir = folder;
    dialog.FileName = fileName;
    dialog.DefaultExt = defaultExtension;
    if (!dialog.Execute()) return false;
    filterIndex = dialog.FilterIndex;
    chosen = dialog.FileName;
    return !chosen.empty();
}

bool AskOpenPaths(TForm* owner, const std::string& filter, const std::string& folder, bool multiple,
                  int& filterIndex, std::vector<std::string>& chosen)
{
    TOpenDialog dialog;
    dialog.Owner = owner;
    dialog.Filter = filter;
    dialog.FilterIndex = filterIndex;
    dialog.InitialDir = folder;
    dialog.MultiSelect = multiple;
    if (!dialog.Execute()) return false;
    filterIndex = dialog.FilterIndex;
    chosen = dialog.Files;
    if (chosen.empty() && !dialog.FileName.empty()) chosen.push_back(dialog.FileName);
    return !chosen.empty();
}

int AskMessageBox(TForm* owner, const std::string& text, int icon, int buttons)
{
    return ShowMessageBox(owner, text, icon, buttons);
}

intptr_t WaitCursorOn() { return BeginWaitCursor(); }

void WaitCursorOff(intptr_t previous) { EndWaitCursor(previous); }

}  // namespace vorn
