// The main window's Script menu and its script runs.
#include "platform/file_status.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/system_hooks.h"
#include "script/gui/script_about_win.h"
#include "script/gui/script_manage_win.h"
#include "script/script_buffer.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/shell_document_host.h"
#include "shell/gui/shell_script_host.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

// Builds the Script menu, brings its items up to date when it opens, and starts script runs. The
// execute item calls RunScript directly, while the file dialog and the recent list first set
// ScriptFileName and then ask through ConfirmAndRunScript. ScriptState is the shared mark of a run
// in progress: while it is set, RunScript refuses a second run and FormCloseQuery keeps the main
// window open. BuildScriptMenu has to come first, since RunScript dereferences the script host and
// the menu items made there.
constexpr char kExecuteSuffix[] = " の実行(&E)...";
constexpr char kConfirmText[] = "選択したスクリプトを実行しますか？\n\n";
constexpr char kScriptFilter[] = "kelpadスクリプト(*.lua)|*.lua";

std::string FileNamePart(const std::string& path)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so "a.lua" comes back
    // whole; "/home/a.lua" gives "a.lua".
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

void TMainForm::BuildScriptMenu()
{
    // The script host takes a reference to *host_, so the document host must exist before this
    // menu is built.
    scriptHost_ = std::make_unique<CShellScriptHost>(*this, *host_);
    ScriptItem = AddItem(MainMenu, "スクリプト(&C)", Handler(this, &TMainForm::ScriptItemClick));
    ScriptExecuteItem = AddItem(ScriptItem, GetUIText(kTextExecuteScript), [this](TObject*) {
        RunScript();
        RefreshAfterCommand();
    });
    AddItem(ScriptItem, "-");
    ScriptSelectItem = AddItem(ScriptItem, "スクリプトの選択(&S)...", [this](TObject*) {
        TOpenDialog dialog;
        dialog.Owner = this;
        dialog.Filter = kScriptFilter;
        // Cancelling the dialog keeps the earlier script. Answering no to the question that
        // follows does not: the new choice stays in ScriptFileName for the execute item.
        if (dialog.Execute() && !dialog.FileName.empty()) {
            ScriptFileName = dialog.FileName;
            ConfirmAndRunScript();
        }
        RefreshAfterCommand();
    });
    ScriptRecentItem = AddItem(ScriptItem, "最近使ったスクリプト(&R)");
    ScriptRecentItem->Enabled = false;
    for (int i = 0; i < kRecentScriptItems; ++i) {
        // The slots are made once with their numbers as captions, and ScriptItemClick fills in the
        // paths. The index is captured by value because the loop variable is gone when the item is
        // clicked.
        ScriptRecentItems[i] = AddItem(ScriptRecentItem, std::to_string(i), [this, i](TObject*) {
            RunRecentScript(i);
            RefreshAfterCommand();
        });
    }
    ScriptManageItem = AddItem(
        ScriptItem, "スクリプトマネージャ(&M)...",
        [this](TObject*) {
            if (FormScriptManage) FormScriptManage->Show();
            RefreshAfterCommand();
        },
        scCtrl | 'M');
    AddItem(ScriptItem, "-");
    ScriptIOItem = AddItem(ScriptItem, "I/O命令の使用許可(&I)", [this](TObject*) {
        // RunScript copies this tick into the run's options, so a change made during a run counts
        // from the next one.
        ScriptIOItem->Checked = !ScriptIOItem->Checked();
        RefreshAfterCommand();
    });
    ScriptProgressItem = AddItem(ScriptItem, "進捗ダイアログの表示(&P)", [this](TObject*) {
        ScriptProgressItem->Checked = !ScriptProgressItem->Checked();
        RefreshAfterCommand();
    });
    ScriptProgressItem->Checked = true;
    ScriptAboutItem = AddItem(ScriptItem, "スクリプトについて(&A)...", [this](TObject*) {
        if (FormScriptAbout) FormScriptAbout->ShowModal();
        RefreshAfterCommand();
    });
}

void TMainForm::ScriptItemClick(TObject*)
{
    // Stays off unless no progress window shows and a script has been chosen.
    ScriptExecuteItem->Enabled = false;
    ScriptManageItem->Enabled = !FormScriptManage || !FormScriptManage->Visible();
    if (!IsProgressWindowVisible()) {
        if (!ScriptFileName.empty()) {
            ScriptExecuteItem->Enabled = true;
            ScriptExecuteItem->Caption = LiteralMenuText(FileNamePart(ScriptFileName)) + kExecuteSuffix;
        } else {
            ScriptExecuteItem->Caption = GetUIText(kTextExecuteScript);
        }
    }
    ScriptRecentItem->Enabled = false;
    for (int i = 0; i < kRecentScriptItems; ++i) {
        TMenuItem* item = ScriptRecentItems[i];
        // With three recent scripts, slots 0 to 2 show and the rest hide; with none, the submenu
        // itself stays disabled.
        item->Visible = i < MruScripts.GetCount();
        if (!item->Visible()) continue;
        item->Caption = RecentItemPrefix(i) + LiteralMenuText(MruScripts.GetItem(i));
        ScriptRecentItem->Enabled = true;
    }
}

void TMainForm::RunScript()
{
    // One run at a time: a run that pumps messages (its progress window, a
    // dialog) must not start another.
    if (ScriptState) {
        ShowMessageBox(this, GetUIText(kTextScriptRunning), kMbIconWarning, kMbOk);
        return;
    }
    // Nor may the script manager's button start one under a save's or a
    // print's progress window: the script would paint the layers as they
    // are read.
    if (IsProgressWindowVisible()) return;
    // A script writes into the layers itself: selected pixels lifted for a
    // transform are put down or back first, or its steps would record
    // their hole.
    if (!ConfirmPendingTransform()) return;
    // Recorded before the run, so a script that fails is still listed among the recent ones.
    if (!ScriptFileName.empty()) MruScripts.Add(ScriptFileName);
    TScriptRunOptions options;
    options.path = ScriptFileName;
    options.allowFiles = ScriptIOItem->Checked();
    options.showProgress = ScriptProgressItem->Checked();
    RunScriptFile(*scriptHost_, options, ScriptState);
}

void TMainForm::ConfirmAndRunScript()
{
    if (ShowMessageBox(this, kConfirmText + FileNamePart(ScriptFileName), kMbIconInformation, kMbYesNo) == kAnswerYes)
        RunScript();
}

// False means only that n is outside the list; a missing file or a declined question still returns
// true.
bool TMainForm::RunRecentScript(int n)
{
    if (n < 0 || n >= MruScripts.GetCount()) return false;
    // A copy, because the message below still needs the path after Remove has taken the entry out.
    const std::string path = MruScripts.GetItem(n);
    if (!PathExists(path)) {
        MruScripts.Remove(n);
        ShowMessageBox(this, std::string(GetUIText(kTextScriptMissing)) + "\n\n" + path, kMbIconWarning, kMbOk);
        return true;
    }
    ScriptFileName = path;
    ConfirmAndRunScript();
    return true;
}

bool TMainForm::ScriptRunsOn(const CMangaEngine* document) const
{
    // During a run both the script buffer's document and the active one count, and these may
    // differ.
    return ScriptState && document && (document == GetScriptBuffer().engine || document == host_->GetActiveDocument());
}

void TMainForm::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!ScriptState) return;
    ShowMessageBox(this, GetUIText(kTextScriptRunning), kMbIconWarning, kMbOk);
    CanClose = false;
}

}  // namespace vorn
