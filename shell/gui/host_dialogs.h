#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class TForm;

// The desktop's dialogs, message box and wait cursor as the document host
// asks them, kept in a unit of their own: the save dispatcher's records and
// answer codes share names with the window layer's.
//
// The file dialogs: Filters
// are "description|patterns" pairs; the index counts from 1. False when the
// user cancels.
bool AskSavePath(TForm* owner, const std::string& filter, const std::string& folder, const std::string& fileName,
                 const std::string& defaultExtension, int& filterIndex, std::string& chosen);
bool AskOpenPaths(TForm* owner, const std::string& filter, const std::string& folder, bool multiple,
                  int& filterIndex, std::vector<std::string>& chosen);

// The program's message box (codes of platform/system_hooks.h).
int AskMessageBox(TForm* owner, const std::string& text, int icon, int buttons);
// The hourglass on, returning the cursor before; and back.
intptr_t WaitCursorOn();
void WaitCursorOff(intptr_t previous);

}  // namespace vorn
