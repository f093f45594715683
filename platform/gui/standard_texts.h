#pragma once

namespace vorn {

// Qt's own texts in the interface language: the message boxes' buttons,
// the file, colour and print dialogs' labels, buttons and column heads, and
// the edit fields' context menus. Japanese takes Qt's Japanese translation
// where the system has it installed; without it, or for English, Qt's own
// English shows. Dialogs made after the call show the new texts; the
// program's own texts are never touched.
void ShowStandardTextsInJapanese(bool japanese);

}  // namespace vorn
