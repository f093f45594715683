// The main window's Script menu: the items and their captions, runs from
// the recent list, the check items, the close guards while a script runs
// and the Edit items while the script manager is active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "document/undo_direction.h"
#include "foundation/engine_env.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "script/gui/script_manage_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/progress_win.h"
#include "shell/ui_text.h"
#include "support/mouse_drag.h"

namespace vorn {
namespace {

class ScriptMenuTest : public ProgramFormsTest {
protected:
    static void AnswerDialog(TModalKind kind, int answer, std::function<void()> action = nullptr)
    {
        TModalAnswer a;
        a.kind = kind;
        a.result = answer;
        a.action = std::move(action);
        PushModalAnswer(a);
    }
    static void AnswerMessage(int answer, std::function<void()> action = nullptr)
    {
        AnswerDialog(TModalKind::MessageBox, answer, std::move(action));
    }
};

TEST_F(ScriptMenuTest, MenuSitsBetweenFilterAndViewAndNamesTheScript)
{
    const auto position = [](TMenuItem* item) {
        for (int i = 0; i < MainForm->MainMenu->Count(); ++i) {
            if (MainForm->MainMenu->Items(i) == item) return i;
        }
        return -1;
    };
    EXPECT_EQ(position(MainForm->ScriptItem), position(MainForm->FilterItem) + 1);
    EXPECT_EQ(position(MainForm->ViewItem), position(MainForm->ScriptItem) + 1);

    MainForm->ScriptItem->Click();
    EXPECT_FALSE(MainForm->ScriptExecuteItem->Enabled());
    EXPECT_EQ(MainForm->ScriptExecuteItem->Caption(), "スクリプトの実行(&E)...");
    EXPECT_FALSE(MainForm->ScriptRecentItem->Enabled());
    EXPECT_FALSE(MainForm->ScriptIOItem->Checked());
    EXPECT_TRUE(MainForm->ScriptProgressItem->Checked());
    MainForm->ScriptIOItem->Click();
    MainForm->ScriptProgressItem->Click();
    EXPECT_TRUE(MainForm->ScriptIOItem->Checked());
    EXPECT_FALSE(MainForm->ScriptProgressItem->Checked());

    MainForm->ScriptFileName = dir + "draw.lua";
    MainForm->SwitchToEnglish();
    MainForm->ScriptItem->Click();
    EXPECT_TRUE(MainForm->ScriptExecuteItem->Enabled());
    EXPECT_EQ(MainForm->ScriptExecuteItem->Caption(), "draw.lua の実行(&E)...");
    EXPECT_EQ(MainForm->ScriptItem->Caption(), "S&cript");
    GetEngineEnv().language = 0;  // the next start begins in Japanese
}

// Chosen in the open menu, as a person does (the menu's own action, not the
// handler alone), each check item turns off again, and the language item
// that changes nothing keeps its mark.
TEST_F(ScriptMenuTest, CheckItemsChosenInTheMenuTurnOffAgain)
{
    MainForm->ScriptItem->Click();
    const auto choose = [](TMenuItem* item) { item->Action()->trigger(); };
    choose(MainForm->ScriptIOItem);
    EXPECT_TRUE(MainForm->ScriptIOItem->Checked());
    choose(MainForm->ScriptIOItem);
    EXPECT_FALSE(MainForm->ScriptIOItem->Checked());
    choose(MainForm->ScriptProgressItem);
    EXPECT_FALSE(MainForm->ScriptProgressItem->Checked());
    choose(MainForm->ScriptProgressItem);
    EXPECT_TRUE(MainForm->ScriptProgressItem->Checked());
    choose(MainForm->HelpJapaneseItem);
    EXPECT_TRUE(MainForm->HelpJapaneseItem->Checked());
}

// A script writes into the layers directly: a pending selection transform
// is settled before it runs, so that undoing the script's step gives back
// the lifted pixels too; kept pending, the script does not run.
// The script manager's run button stays usable while a save pumps the
// events: a script run then painted the layers as they were written, and
// the save marked its step saved whether the file held it or not.
TEST_F(ScriptMenuTest, NoScriptRunsWhileASaveWritesTheDocument)
{
    Write("fill.lua", "kel_undo_layer()\nkel_img32_fill(-1, 9, 9, 9, 255)\n");
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    child->Engine->SetFilePath(dir + "saved.kep");
    MainForm->ScriptFileName = dir + "fill.lua";
    QTimer::singleShot(0, [] { FormScriptManage->BitBtnExec->Click(); });
    EXPECT_TRUE(MainForm->SaveDocumentOf(child));
    EXPECT_EQ(child->Engine->GetActiveLayer()->image32.GetPixel(20, 20), 0u);
    EXPECT_FALSE(child->Undo.CanUndo());
}

TEST_F(ScriptMenuTest, APendingTransformIsSettledBeforeTheScriptRuns)
{
    Write("fill.lua", "kel_undo_layer()\nkel_img32_fill(-1, 9, 9, 9, 255)\n");
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) layer.image32.SetPixel(x, y, 0xFF102030u);
    layer.Update();
    const TBpp32 before = layer.image32.GetPixel(20, 20);
    MainForm->ScriptFileName = dir + "fill.lua";
    MainForm->BeginSelectTransform();
    child->View.transformX = 5;

    AnswerMessage(kAnswerCancel);
    MainForm->RunScript();
    EXPECT_TRUE(child->View.transforming);
    EXPECT_FALSE(child->Undo.CanUndo());

    AnswerMessage(kAnswerNo);
    MainForm->RunScript();
    EXPECT_FALSE(child->View.transforming);
    EXPECT_EQ(layer.image32.GetPixel(20, 20), 0xFF090909u);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_EQ(layer.image32.GetPixel(20, 20), before);
}

TEST_F(ScriptMenuTest, RecentScriptsRunAndGoneOnesLeaveTheList)
{
    Write("make.lua", "kel_new_style(64, 32, 150, 8)\n");
    Write("gone.lua", "");
    MainForm->MruScripts.Add(dir + "gone.lua");
    MainForm->MruScripts.Add(dir + "make.lua");
    std::remove((dir + "gone.lua").c_str());
    MainForm->ScriptItem->Click();
    ASSERT_TRUE(MainForm->ScriptRecentItem->Enabled());
    EXPECT_EQ(MainForm->ScriptRecentItems[0]->Caption(), "&1  " + dir + "make.lua");
    EXPECT_FALSE(MainForm->ScriptRecentItems[2]->Visible());

    AnswerMessage(kAnswerYes);
    MainForm->ScriptRecentItems[0]->Click();
    ASSERT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(MainForm->ActiveChild()->Engine->dpi, 150);
    EXPECT_EQ(MainForm->ScriptFileName, dir + "make.lua");
    EXPECT_EQ(MainForm->ScriptState, nullptr);

    const int shown = GetLastMessageBox().shownCount;
    MainForm->ScriptRecentItems[1]->Click();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find(dir + "gone.lua"), std::string::npos);
    EXPECT_EQ(MainForm->MruScripts.GetCount(), 1);
    EXPECT_FALSE(MainForm->RunRecentScript(4));
}

TEST_F(ScriptMenuTest, NothingClosesUnderARunningScript)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    Write("ask.lua", "kel_dialog_ok('hold')\n");
    MainForm->ScriptFileName = dir + "ask.lua";
    MainForm->ScriptProgressItem->Checked = false;  // no progress window: the guards answer alone
    bool childClosable = true, mainClosable = true;
    AnswerMessage(kAnswerOk, [&] {
        EXPECT_NE(MainForm->ScriptState, nullptr);
        childClosable = child->CloseQuery();
        mainClosable = MainForm->CloseQuery();
        // A second run waits for the first.
        MainForm->RunScript();
    });
    MainForm->ScriptExecuteItem->Click();
    EXPECT_FALSE(childClosable);
    EXPECT_FALSE(mainClosable);
    EXPECT_EQ(GetLastMessageBox().text, GetUIText(kTextScriptRunning));
    EXPECT_EQ(MainForm->ScriptState, nullptr);
    EXPECT_TRUE(child->CloseQuery());
}

// A script that asks again and again can be stopped while its message box or
// its open or save dialog waits: the progress window's Cancel button takes
// the click, and closing the window from its title bar is a cancel too (the
// window stays over the program until the run ends). Either way the run
// ends before the script's next line with the cancel report.
TEST_F(ScriptMenuTest, AScriptWaitingInItsDialogIsStoppedFromTheProgressWindow)
{
    const auto shown = [](const char* className) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits(className) && w->isVisible()) return true;
        }
        return false;
    };
    const auto pressCancel = [] {
        ASSERT_TRUE(FormProgress->isVisible());
        QWidget* cancel = FormProgress->BitBtnCancel;
        DragMouseOver(cancel, {QPointF(cancel->width() / 2, cancel->height() / 2)});
    };
    const auto closeWindow = [] {
        FormProgress->close();
        EXPECT_TRUE(FormProgress->isVisible() && FormProgress->isModal());
    };
    const struct {
        const char* ask;
        TModalKind kind;
        int answer;
        const char* waiting;  // the class of the window the script waits in
        std::function<void()> stop;
    } cases[] = {
        {"kel_dialog_ok('again')", TModalKind::MessageBox, kAnswerOk, "QMessageBox", pressCancel},
        {"kel_dialog_ok('again')", TModalKind::MessageBox, kAnswerOk, "QMessageBox", closeWindow},
        {"kel_dialog_open('PNG|*.png')", TModalKind::OpenFile, 0, "QFileDialog", pressCancel},
        {"kel_dialog_save('png')", TModalKind::SaveFile, 0, "QFileDialog", pressCancel},
    };
    NewDocument(64, 64, kLayer32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ask);
        Write("ask.lua", std::string("for i = 1, 50 do\n  ") + c.ask + "\nend\n");
        MainForm->ScriptFileName = dir + "ask.lua";
        CFakeTickClock clock(1000);
        int asked = 0;
        bool waitingShown = false;
        // The progress window shows a second into the run, after the first asking.
        AnswerDialog(c.kind, c.answer, [&] {
            ++asked;
            clock.Advance(1001);
        });
        AnswerDialog(c.kind, c.answer, [&] {
            ++asked;
            waitingShown = shown(c.waiting);
            clock.Advance(201);
            c.stop();
        });
        // A file dialog a stopped run never asks for; a message box would
        // take the report's answer.
        if (c.kind != TModalKind::MessageBox) AnswerDialog(c.kind, 0, [&] { ++asked; });
        AnswerMessage(kAnswerOk);  // the report of the stop
        MainForm->ScriptExecuteItem->Click();
        EXPECT_TRUE(waitingShown);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(GetLastMessageBox().text.rfind("実行時エラーが発生 (LUA_ERRRUN)", 0), 0u) << GetLastMessageBox().text;
        EXPECT_EQ(MainForm->ScriptState, nullptr);
        EXPECT_FALSE(FormProgress->isVisible());
        ClearModalAnswers();
    }
}

// An operation that cannot be cancelled (a save) keeps its progress window
// when it is closed from its title bar, and goes on.
TEST_F(ScriptMenuTest, AnOperationThatCannotBeCancelledKeepsItsProgressWindow)
{
    FormProgress->Begin(false);
    FormProgress->close();
    EXPECT_TRUE(FormProgress->isVisible());
    EXPECT_TRUE(FormProgress->ProgressProc(TProgressInfo{}));
    FormProgress->End();
}

// The progress window's title bar offers no buttons: minimised, it took the
// main window with it while the program waited for the operation.
TEST_F(ScriptMenuTest, ProgressWindowTitleBarHasNoButtons)
{
    FormProgress->Begin(false);
    const Qt::WindowFlags flags = FormProgress->windowHandle()->flags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(flags & button) << button;
    FormProgress->End();
}

// A window manager that keeps the minimise button anyway took the progress
// window, and the main window with it, off the screen for the rest of the
// operation: nothing was left to show it or to cancel it. It comes back with
// the operation's next report.
TEST_F(ScriptMenuTest, AMinimisedProgressWindowComesBackWhileTheOperationRuns)
{
    FormProgress->Begin(true);
    TProgressInfo busy;
    busy.kind = kProgressKindBusy;
    FormProgress->state.startTick -= 2 * CProgressState::kShowDelayMs;
    ASSERT_TRUE(FormProgress->ProgressProc(busy));
    ASSERT_TRUE(FormProgress->isVisible());
    FormProgress->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(FormProgress->ProgressProc(busy));
    EXPECT_TRUE(FormProgress->isVisible());
    EXPECT_FALSE(FormProgress->isMinimized());
    FormProgress->End();
}

// A script the script manager ran long enough to show the progress window
// (and to be cancelled there) reports its failure over the manager: the
// progress window gives the activation back, and the report goes with the
// active window. It went with the main window, under the manager, unseen.
TEST_F(ScriptMenuTest, TheProgressWindowGivesTheActivationBackWhenItCloses)
{
    FormScriptManage->Show();
    FormScriptManage->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), FormScriptManage);
    FormProgress->Begin(false);
    FormProgress->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), FormProgress);
    FormProgress->End();
    EXPECT_EQ(DialogOwner(MainForm), FormScriptManage);
    FormScriptManage->Hide();
    QApplication::processEvents();
}

// A script that paints its document and then makes a new one leaves the
// new one active: the window of the document it painted, still in view
// beside it, shows the paint at once. It kept its picture from before the
// run until it was next activated.
TEST_F(ScriptMenuTest, TheWindowOfThePaintedDocumentRedrawsWhenANewOneIsActive)
{
    MainForm->SetBounds(0, 0, 600, 400);
    MainForm->Show();
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    QApplication::processEvents();
    CWindowSurface& view = *child->PaintBoxView->Surface();
    ASSERT_NE(view.Bits(), nullptr);
    constexpr uint32_t kStale = 0xFF123456;
    view.Fill(kStale);
    Write("paint.lua", "kel_img32_fill(-1, 0, 0, 255, 255)\nkel_new_style(32, 32, 72, 32)\n");
    MainForm->ScriptFileName = dir + "paint.lua";
    MainForm->ScriptProgressItem->Checked = false;
    MainForm->ScriptExecuteItem->Click();
    ASSERT_NE(MainForm->ActiveChild(), child);
    ASSERT_EQ(child->Engine->GetLayer(0)->image32.GetPixel(5, 5), 0xFF0000FFu);
    EXPECT_NE(view.Bits()[0], kStale);
}

// A layer a script added and drew shows in the layer window, and File >
// quit asks to save it like any other edit.
TEST_F(ScriptMenuTest, QuitAsksToSaveWhatAScriptDrew)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    Write("draw.lua", "local n = kel_layer_add(8)\nkel_img8_rect(kel_img_layer(n), 1, 1, 10, 10, 255, 0)\n");
    MainForm->ScriptFileName = dir + "draw.lua";
    MainForm->ScriptProgressItem->Checked = false;
    MainForm->ScriptExecuteItem->Click();
    ASSERT_EQ(child->Engine->layers.count, 2);
    EXPECT_EQ(child->Engine->GetLayer(1)->image8.GetPixel(5, 5), 255);
    // The second row of the list, the first layer's, is drawn.
    const CImageView& list = FormLayer->List.Image();
    const int secondRow = CMangaViewLayer::kRowHeight + CMangaViewLayer::kRowHeight / 2;
    EXPECT_NE(list.GetPixel(list.width / 2, secondRow), CMangaViewLayer::kBackground);

    AnswerMessage(kAnswerCancel);
    const int shown = GetLastMessageBox().shownCount;
    MainForm->FileQuitItem->Click();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find("閉じる前に保存しますか？"), std::string::npos);
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_FALSE(child->Undo.CanUndo());  // the script recorded no step
}

TEST_F(ScriptMenuTest, EditItemsLeaveDocumentsAloneWhileTheManagerIsActive)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    Write("fill.lua", "kel_undo_layer()\nkel_img32_fill(-1, 1, 2, 3, 255)\n");
    MainForm->ScriptFileName = dir + "fill.lua";
    MainForm->ScriptExecuteItem->Click();
    ASSERT_EQ(child->Engine->GetLayer(0)->image32.GetPixel(1, 1), 0xFF010203u);
    ASSERT_TRUE(child->Undo.CanUndo());

    FormScriptManage->Show();
    FormScriptManage->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(IsScriptManagerActive());
    for (TMenuItem* item : {MainForm->EditUndoItem, MainForm->EditCutItem}) item->Click();
    EXPECT_EQ(child->Engine->GetLayer(0)->image32.GetPixel(1, 1), 0xFF010203u);
    FormScriptManage->Hide();
    QApplication::processEvents();
    MainForm->EditUndoItem->Click();
    EXPECT_EQ(child->Engine->GetLayer(0)->image32.GetPixel(1, 1), 0u);
}

}  // namespace
}  // namespace vorn
