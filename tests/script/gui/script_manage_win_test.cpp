// The script manager window and the new-script dialog, driven as a user
// would, on a temporary root folder.
#include "script/gui/script_manage_win.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/code_page.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "script/gui/script_about_win.h"
#include "script/gui/script_new_win.h"
#include "support/mouse_drag.h"
#include "support/no_key_edits.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

class ScriptManageWinTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ClearModalAnswers();
        FormScriptNew = &dialog;
        FormScriptManage = &form;
        form.OpenWithDesktop = [this](const std::string& path) {
            opened.push_back(path);
            return openAnswer;
        };
        form.OnChooseScript = [this](const std::string& path) { chosen = path; };
        form.OnRunScript = [this] { ++runs; };
        form.Settings.root = dir;
    }
    void TearDown() override
    {
        FormScriptNew = nullptr;
        FormScriptManage = nullptr;
        ClearModalAnswers();
        TempFolderTest::TearDown();
    }
    // The name typed into the dialog when it opens, then OK.
    void AnswerName(const std::string& name, int result = mrOk)
    {
        TModalAnswer answer;
        answer.target = "FormScriptNew";
        answer.result = result;
        answer.action = [this, name] {
            dialog.EditName->Text = name;
            dialog.UpdateStatus();
        };
        PushModalAnswer(answer);
    }
    int Shown() const { return GetLastMessageBox().shownCount; }

    TFormScriptNew dialog;
    TFormScriptManage form;
    std::vector<std::string> opened;
    bool openAnswer = true;
    std::string chosen;
    int runs = 0;
};

TEST_F(ScriptManageWinTest, ListsScriptsAndSavesTheMemoWhereItCameFrom)
{
    Write("a.lua", "kel_dialog_ok('a')\r\n");
    Write("b.LUA", "-- b\n");
    Write("c.txt", "");
    form.Show();
    ASSERT_EQ(form.ListBox->Items->Count(), 2);
    EXPECT_EQ(form.ListBox->Items->Strings(0), "a.lua");
    EXPECT_EQ(form.ListBox->Items->Strings(1), "b.LUA");
    EXPECT_EQ(form.StatusBar->SimpleText(), dir);
    EXPECT_FALSE(form.BitBtnExec->Enabled());

    form.ListBox->ItemIndex = 0;
    form.LoadEntry(form.ListBox->ItemIndex());
    EXPECT_EQ(form.Memo->Text(), "kel_dialog_ok('a')\n");
    EXPECT_EQ(chosen, dir + "a.lua");
    EXPECT_TRUE(form.BitBtnExec->Enabled());
    form.BitBtnExec->Click();
    EXPECT_EQ(runs, 1);

    // The selection moves by keyboard without loading: the memo still goes
    // to the file it came from.
    form.Memo->Text = "kel_dialog_ok('edited')";
    form.ListBox->ItemIndex = 1;
    form.ButtonSave->Enabled = true;
    form.ButtonSave->Click();
    EXPECT_EQ(Read("a.lua"), "kel_dialog_ok('edited')\n");
    EXPECT_EQ(Read("b.LUA"), "-- b\n");
    EXPECT_FALSE(form.ButtonSave->Enabled());

    // A file that cannot be written (a folder has taken its place) is
    // named, and the memo keeps its text.
    std::remove((dir + "a.lua").c_str());
    mkdir((dir + "a.lua").c_str(), 0755);
    form.Memo->Text = "unsaved";
    form.ButtonSave->Enabled = true;
    const int before = Shown();
    form.ButtonSave->Click();
    EXPECT_EQ(Shown(), before + 1);
    EXPECT_NE(GetLastMessageBox().text.find(dir + "a.lua"), std::string::npos);
    EXPECT_EQ(form.Memo->Text(), "unsaved");
}

// A change made with no key in the memo (a paste from its menu, its Undo)
// offers the save as a typed one does; loading a script does not.
TEST_F(ScriptManageWinTest, AChangeWithoutAKeyOffersTheSave)
{
    Write("a.lua", "-- a\n");
    form.Show();
    form.LoadEntry(0);
    EXPECT_FALSE(form.ButtonSave->Enabled());
    QGuiApplication::clipboard()->setText("kel_dialog_ok('pasted')\n");
    form.Memo->paste();
    EXPECT_TRUE(form.ButtonSave->Enabled());
    form.ButtonSave->Click();
    EXPECT_EQ(Read("a.lua"), "kel_dialog_ok('pasted')\n-- a\n");
    EXPECT_FALSE(form.ButtonSave->Enabled());
    form.EditItem->Click();
    form.EditUndoItem->Click();
    EXPECT_TRUE(form.ButtonSave->Enabled());
    form.LoadEntry(0);
    EXPECT_FALSE(form.ButtonSave->Enabled());
}

// A script written as Windows text is shown as text and written back as
// Windows text; one of bytes that are no text is shown but never written,
// so an edit cannot turn them into replacement characters.
TEST_F(ScriptManageWinTest, TheMemoNeverLosesTheBytesOfAScriptThatIsNotUtf8)
{
    Write("a.lua", Utf8ToCp932("kel_dialog_ok('日本語')\n"));
    const std::string junk = "-- \xff\xfe\x80 --\n";
    Write("b.lua", junk);
    form.Show();
    form.LoadEntry(0);
    EXPECT_EQ(form.Memo->Text(), "kel_dialog_ok('日本語')\n");
    EXPECT_FALSE(form.Memo->ReadOnly());
    form.Memo->Text = "kel_dialog_ok('日本語です')";
    form.SaveMemo();
    EXPECT_EQ(Read("a.lua"), Utf8ToCp932("kel_dialog_ok('日本語です')\n"));
    // A character Windows text has no place for makes the file UTF-8.
    form.Memo->Text = "kel_dialog_ok('日本語 😀')";
    form.SaveMemo();
    EXPECT_EQ(Read("a.lua"), "kel_dialog_ok('日本語 😀')\n");

    form.LoadEntry(1);
    EXPECT_TRUE(form.Memo->ReadOnly());
    form.Memo->Text = "edited";
    form.SaveMemo();
    EXPECT_EQ(Read("b.lua"), junk);
}

// Saving after an edit on one line leaves every other character as it was:
// a no-break space or a line separator inside a string is not turned into a
// space or a line break. Text the editor cannot hold as it is (a paragraph
// separator, a lone carriage return) is shown but never written back.
TEST_F(ScriptManageWinTest, SavingKeepsTheCharactersOfLinesNotEdited)
{
    const std::string kept = "s = 'a\u00a0b'\nt = 'c\u2028d'\n";
    Write("a.lua", kept + "-- edit me\n");
    Write("b.lua", "u = 'e\u2029f'\n");
    Write("c.lua", "-- old\rv = 1\n");
    form.Show();
    form.LoadEntry(0);
    EXPECT_FALSE(form.Memo->ReadOnly());
    QTextCursor end(form.Memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText("x = 1");
    form.SaveMemo();
    EXPECT_EQ(Read("a.lua"), kept + "-- edit me\nx = 1\n");

    for (const char* name : {"b.lua", "c.lua"}) {
        const std::string bytes = Read(name);
        form.LoadEntry(name[0] - 'a');
        EXPECT_TRUE(form.Memo->ReadOnly()) << name;
        form.Memo->Text = "edited";
        form.SaveMemo();
        EXPECT_EQ(Read(name), bytes);
    }
}

// A click of the mouse on an entry, as the window system delivers it, loads
// that entry (not the one selected before the click).
TEST_F(ScriptManageWinTest, AClickOnAnEntryLoadsIt)
{
    Write("a.lua", "-- a\n");
    Write("b.lua", "-- b\n");
    form.Show();
    QApplication::processEvents();
    ASSERT_EQ(form.ListBox->Items->Count(), 2);
    for (int row : {1, 0}) {
        const QRect place = form.ListBox->visualItemRect(form.ListBox->item(row));
        DragMouseOver(form.ListBox->viewport(), {QPointF(place.center())});
        EXPECT_EQ(form.ListBox->ItemIndex(), row);
        EXPECT_EQ(form.Memo->Text(), row ? "-- b\n" : "-- a\n");
        EXPECT_EQ(chosen, dir + (row ? "b.lua" : "a.lua"));
        EXPECT_TRUE(form.BitBtnExec->Enabled());
    }
}

TEST_F(ScriptManageWinTest, RootFolderStates)
{
    form.Settings.root.clear();
    form.Show();
    EXPECT_EQ(form.StatusBar->SimpleText(), "ルートフォルダが指定されていません");
    form.ScriptItem->Click();
    EXPECT_FALSE(form.ScriptNewItem->Enabled());
    EXPECT_FALSE(form.ScriptRootOpenItem->Enabled());

    form.Settings.root = dir + "gone/";
    form.RefreshList();
    EXPECT_EQ(form.ListBox->Items->Count(), 0);
    EXPECT_EQ(form.StatusBar->SimpleText(), "ルートフォルダが見つかりません: " + dir + "gone/");
    // The top folder of the file system is a folder like any other.
    form.Settings.root = "/";
    form.RefreshList();
    EXPECT_EQ(form.StatusBar->SimpleText(), "/");

    TModalAnswer folder;
    folder.kind = TModalKind::Folder;
    folder.result = 1;
    folder.paths = {dir.substr(0, dir.size() - 1)};
    PushModalAnswer(folder);
    form.ScriptRootItem->Click();
    EXPECT_EQ(form.Settings.root, dir);
    form.ScriptItem->Click();
    EXPECT_TRUE(form.ScriptNewItem->Enabled());
    EXPECT_FALSE(form.ScriptCopyItem->Enabled());  // nothing selected
}

TEST_F(ScriptManageWinTest, NewAndCopiedScripts)
{
    Write("a.lua", "-- a\n");
    form.Show();
    AnswerName("fresh.txt");
    form.ScriptNewItem->Click();
    EXPECT_EQ(Read("fresh.lua"), "");
    EXPECT_EQ(opened, std::vector<std::string>{dir + "fresh.lua"});
    EXPECT_EQ(form.ListBox->Items->Count(), 2);

    // The dialog refuses names with a folder part and taken names.
    dialog.Root = dir;
    for (const char* name : {"../x", "a/b", "", "a"}) {
        dialog.EditName->Text = name;
        dialog.UpdateStatus();
        EXPECT_FALSE(dialog.BitBtn1->Enabled()) << name;
    }
    EXPECT_EQ(dialog.StatusBar->SimpleText(), "a.lua は既に存在しています");

    // A name changed without a key (pasted or undone from the mouse menu)
    // is checked as well: OK never stays on for a taken name.
    dialog.EditName->Text = "free";
    dialog.UpdateStatus();
    ASSERT_TRUE(dialog.BitBtn1->Enabled());
    kNoKeyEdits[0].put(*dialog.EditName, "a");
    EXPECT_FALSE(dialog.BitBtn1->Enabled());
    EXPECT_EQ(dialog.StatusBar->SimpleText(), "a.lua は既に存在しています");

    form.ListBox->ItemIndex = 0;
    AnswerName("copy");
    form.ScriptCopyItem->Click();
    EXPECT_EQ(Read("copy.lua"), "-- a\n");
    EXPECT_EQ(dialog.Caption(), "スクリプトの複製 - a.lua");
    EXPECT_EQ(dialog.EditName->Text(), "copy");  // kept for the next use

    // A file that cannot be made is reported: here the root folder goes
    // away while the dialog is open.
    mkdir((dir + "sub").c_str(), 0755);
    form.Settings.root = dir + "sub/";
    const int before = Shown();
    TModalAnswer answer;
    answer.target = "FormScriptNew";
    answer.result = mrOk;
    answer.action = [this] {
        dialog.EditName->Text = "blocked";
        dialog.UpdateStatus();
        EXPECT_TRUE(dialog.BitBtn1->Enabled());
        rmdir((dir + "sub").c_str());
    };
    PushModalAnswer(answer);
    form.ScriptNewItem->Click();
    EXPECT_EQ(Shown(), before + 1);
    EXPECT_NE(GetLastMessageBox().text.find(dir + "sub/blocked.lua"), std::string::npos);
    openAnswer = false;
    form.OpenWithShell(dir + "a.lua");
    EXPECT_EQ(GetLastMessageBox().text,
              "編集アプリケーションのオープンに失敗しました\nファイルの関連付けを確認ください\n\n" + dir + "a.lua");
}

// What is typed as the dialog comes up goes into the name field, over the
// name kept from the last use.
TEST_F(ScriptManageWinTest, TheNewScriptDialogOpensWithTheNameFieldReady)
{
    dialog.Root = dir;
    dialog.EditName->Text = "kept";
    dialog.Show();
    EXPECT_EQ(dialog.focusWidget(), static_cast<QWidget*>(dialog.EditName));
    EXPECT_EQ(dialog.EditName->selectedText().toStdString(), "kept");
    EXPECT_EQ(dialog.StatusBar->SimpleText(), "kept.lua を作成します");
}

TEST_F(ScriptManageWinTest, AboutBoxNamesTheLanguageSite)
{
    TFormScriptAbout about;
    EXPECT_EQ(about.Caption(), "About Script");
    EXPECT_EQ(about.LabelURL->Caption(), "https://www.lua.org/");
}

}  // namespace
}  // namespace vorn
