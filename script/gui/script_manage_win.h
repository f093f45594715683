#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/form.h"
#include "script/script_manage_settings.h"

namespace vorn {

class CConfigFile;
class TBitBtn;
class TButton;
class TListBox;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPanel;
class TStatusBar;

// The script manager: the ".lua" files of one root folder in a list, the
// chosen script's text in an editable memo that saves back to the file it
// came from, new scripts and copies, the file opened in the application the
// desktop associates with it, and the chosen script run.
class TFormScriptManage : public TForm {
public:
    TFormScriptManage();

    TMainMenu* MainMenu;
    TMenuItem *ScriptItem, *ScriptNewItem, *ScriptCopyItem, *ScriptRootItem, *ScriptRootOpenItem;
    TMenuItem *EditItem, *EditUndoItem;
    TListBox* ListBox;
    TMemo* Memo;
    TPanel* Panel;
    TBitBtn *BitBtnExec, *BitBtnCancel;
    TButton *ButtonSave, *ButtonEdit;
    TStatusBar* StatusBar;

    TScriptManageSettings Settings;  // the root folder and client size
    std::vector<std::string> Files;  // full paths; list entry i is file i
    std::string MemoFile;            // the file the memo's text came from
    // How that file holds its text: UTF-8; Windows text (code page 932),
    // shown and written back converted; or bytes that are neither, or text
    // the memo would change, shown read-only and never written back, so
    // that no byte of them is lost.
    enum class TMemoBytes { kUtf8, kCp932, kShownOnly };
    TMemoBytes MemoBytes = TMemoBytes::kUtf8;

    // Set by the main window: make a path the current script, and run the
    // current script from its file.
    std::function<void(const std::string&)> OnChooseScript;
    std::function<void()> OnRunScript;
    // Opens a file or folder in the desktop's application for it; false on
    // failure. Tests replace it.
    std::function<bool(const std::string&)> OpenWithDesktop;

    void LoadSettings(const CConfigFile& config);
    void SaveSettings(CConfigFile& config);
    void RefreshList();
    // Opens the file in its application, with a warning when that fails.
    void OpenWithShell(const std::string& path);
    // Loads the list entry into the memo and makes it the current script.
    void LoadEntry(int index);
    // Writes the memo to the file it came from.
    void SaveMemo();
    // Makes a new empty script, or a copy of the selected one, under a name
    // asked for.
    void NewScript(bool copy);
    void ChooseRoot();
    void UpdateMenuItems();
};

extern TFormScriptManage* FormScriptManage;

// True while the script manager window is the active window: the Edit
// menu's undo and clipboard items then leave the documents alone.
bool IsScriptManagerActive();

}  // namespace vorn
