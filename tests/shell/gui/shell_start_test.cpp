// The program's windows made as a start makes them, on the offscreen
// platform: start-up defaults, the document window, the close query and the
// settings file written at close.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QMouseEvent>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "files/png_writer.h"
#include "foundation/config_file.h"
#include "foundation/engine_env.h"
#include "foundation/image32.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/object_actions.h"
#include "layerpanels/object_window_host.h"
#include "platform/app_folder.h"
#include "platform/gui/application.h"
#include "platform/gui/cursors.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "shell/document_caption.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/toolbar_win.h"
#include "shell/ui_text.h"
#include "support/fifo_watch.h"
#include "support/key_press.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "view/program_host.h"
#include "view/view_change.h"

namespace vorn {
namespace {

std::vector<TForm*> ToolWindowsInLayoutOrder()
{
    return {FormNavi,  FormAlign,   FormLayer, FormObject,       FormControl, FormObjectFiller,
            FormColor, FormPalette, FormBrush, FormBrushControl, FormToolbar};
}

class ShellStartTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        ClearModalAnswers();
    }
    void TearDown() override
    {
        if (MainForm) DestroyProgramForms();
        ClearModalAnswers();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
    void Start() { CreateProgramForms(); }
    // Closes the program as a person does, starts it again and shows its
    // main window.
    void Restart()
    {
        TCloseAction action = caFree;
        MainForm->FormClose(MainForm, action);
        DestroyProgramForms();
        Start();
        MainForm->Show();
        QApplication::processEvents();
    }
    // A new document window of a canvas size at 600 dpi.
    TMDIChild* NewDocument(int w, int h)
    {
        auto document = std::make_unique<CMangaEngine>();
        EXPECT_TRUE(document->InitDocument(w, h, kLayer32));
        return MainForm->AddDocumentWindow(std::move(document));
    }
    static void Answer(int answer)
    {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = answer;
        PushModalAnswer(a);
    }
    // The Save As dialog's answer: the path chosen.
    static void AnswerSaveAs(const std::string& path)
    {
        TModalAnswer save;
        save.kind = TModalKind::SaveFile;
        save.result = 1;
        save.paths = {path};
        PushModalAnswer(save);
    }
    // One recorded step on the document (a resolution change).
    static void Change(TMDIChild* child, int dpi)
    {
        child->Undo.PushResolution(child->Engine->dpi, dpi, "Resolution");
        child->Engine->dpi = dpi;
    }
};

TEST_F(ShellStartTest, FreshStartDefaults)
{
    Start();
    ASSERT_NE(MainForm, nullptr);
    EXPECT_EQ(MainForm->Left(), 0);
    EXPECT_EQ(MainForm->Top(), 0);
    EXPECT_EQ(MainForm->StatusBar->Panels(0)->Text(), "タブレットは接続されていません");
    EXPECT_FALSE(MainForm->FileTabletItem->Enabled());
    // Nor does its key, F8, reach the tablet initialisation in there.
    MainForm->Show();
    PressKeyIn(MainForm, Qt::Key_F8);
    EXPECT_EQ(MainForm->StatusBar->Panels(0)->Text(), "タブレットは接続されていません");
    // The finisher started the timers; the capture timer stays off.
    EXPECT_TRUE(MainForm->TimerWatch->Enabled());
    EXPECT_TRUE(MainForm->TimerAnt->Enabled());
    EXPECT_FALSE(MainForm->TimerCapture->Enabled());
    EXPECT_EQ(CountScreenCursors(), 50);
    EXPECT_TRUE(HasScreenCursor(5));
    EXPECT_FALSE(HasScreenCursor(7));
    EXPECT_TRUE(HasScreenCursor(55));
    ASSERT_NE(FormToolbar, nullptr);
    EXPECT_EQ(FormToolbar->buttonCount, 26);
    EXPECT_EQ(FormToolbar->ClientWidth(), 48);
    EXPECT_EQ(FormToolbar->CurrentButton(), 0);
    EXPECT_EQ(FormControl->LabelTool->Caption(), "ブラシ");
    // Without a tablet the pressure options are disabled, their ticks kept.
    EXPECT_FALSE(FormControl->CheckBoxErasePressureSize->Enabled());
    EXPECT_TRUE(FormControl->CheckBoxErasePressureSize->Checked());
    ASSERT_NE(FormAlign, nullptr);
    EXPECT_EQ(FormAlign->StatusBar->SimpleText(), "ブラシ: off / 図形: off");
    EXPECT_FALSE(FormAlign->SpeedButtonBrush->Enabled());

    TModalAnswer ok;  // File > New: the dialog's first-start size gives a document window
    ok.target = "FormNew";
    ok.result = mrOk;
    PushModalAnswer(ok);
    MainForm->FileNewItemClick(MainForm);
    ASSERT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(MainForm->ActiveChild()->StatusBar->Panels(1)->Text(), "2000 * 2000 pixel");
    EXPECT_TRUE(MainForm->ActiveChild()->Ready);
}

TEST_F(ShellStartTest, TimersWaitForTheStartUpFinisher)
{
    Application->CreateForm(MainForm);
    for (TTimer* t : {MainForm->TimerWatch, MainForm->TimerTablet, MainForm->TimerAnt, MainForm->TimerCapture}) {
        EXPECT_FALSE(t->Enabled());
    }
    EXPECT_EQ(MainForm->TimerWatch->Interval(), 50);
    EXPECT_EQ(MainForm->TimerTablet->Interval(), 100);
    EXPECT_EQ(MainForm->TimerAnt->Interval(), 200);
}

TEST_F(ShellStartTest, DocumentWindowCaptionPanelsAndCascade)
{
    Start();
    TMDIChild* child = NewDocument(1200, 600);
    EXPECT_TRUE(child->Ready);
    EXPECT_EQ(child->Caption(), "Untitled ( 100% )");
    EXPECT_EQ(child->StatusBar->Panels(0)->Text(), "100%");
    EXPECT_EQ(child->StatusBar->Panels(1)->Text(), "1200 * 600 pixel");
    EXPECT_EQ(child->StatusBar->Panels(2)->Text(), "5.08 * 2.54 cm");
    EXPECT_EQ(child->StatusBar->Panels(3)->Text(), "600dpi");
    // The windows below the shell find it through the program host.
    EXPECT_EQ(ActiveDocumentWindow(), child);
    EXPECT_EQ(ProgramHost().ActiveController(), &child->Event);
    EXPECT_EQ(ProgramHost().Config(), &MainForm->Config);

    child->ZoomIn();  // the wheel towards the user
    EXPECT_GT(child->View.info.zoom, 1.0);
    child->ZoomOut();
    EXPECT_EQ(child->Caption(), "Untitled ( 100% )");

    NewDocument(64, 64);
    NewDocument(64, 64);
    TMDIChild* fourth = NewDocument(64, 64);
    EXPECT_EQ(fourth->Left(), 75);
    EXPECT_EQ(fourth->Top(), 75);
}

TEST_F(ShellStartTest, CloseAsksWheneverTheDocumentDiffersFromItsSavedState)
{
    Start();
    TMDIChild* child = NewDocument(64, 64);
    bool canClose = true;

    // Save, undo one step, make a new change: as many steps as at the save,
    // yet a different document.
    Change(child, 300);
    child->Undo.MarkSaved();
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    Change(child, 200);
    Answer(kAnswerCancel);
    const int shown = GetLastMessageBox().shownCount;
    child->FormCloseQuery(child, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find("閉じる前に保存しますか？"), std::string::npos);

    // Undoing back to the saved state asks nothing.
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    child->Undo.Execute(kDirectionRedo, *child->Engine);
    child->Undo.Clear();
    Change(child, 100);
    child->Undo.MarkSaved();
    Change(child, 150);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    canClose = true;
    child->FormCloseQuery(child, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
}

TEST_F(ShellStartTest, QuitAsksForEachChangedDocumentWithItsWindowInFront)
{
    // Two changed "Untitled" pages: only the page in front tells the person
    // which one a question is about.
    Start();
    TMDIChild* first = NewDocument(64, 64);
    TMDIChild* second = NewDocument(64, 64);
    Change(first, 300);
    Change(second, 300);
    ASSERT_EQ(MainForm->ActiveChild(), second);

    std::vector<TMDIChild*> inFront;
    for (int answer : {kAnswerNo, kAnswerCancel}) {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = answer;
        a.action = [&inFront] { inFront.push_back(MainForm->ActiveChild()); };
        PushModalAnswer(a);
    }
    FormToolbar->activateWindow();  // quit from a tool window
    const int shown = GetLastMessageBox().shownCount;
    EXPECT_FALSE(MainForm->CloseQuery());
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 2);
    // Asked in the order the windows were made, each while it is active.
    EXPECT_EQ(inFront, (std::vector<TMDIChild*>{first, second}));
    EXPECT_EQ(GetLastMessageBox().text, std::string(GetUIText(kTextSaveBeforeClose)) + "\n\nUntitled");
}

TEST_F(ShellStartTest, QuitShowsAMinimisedChangedDocumentWhileAskingAboutIt)
{
    // A minimised page is active as a title bar only: the person would be
    // asked about a page they cannot see.
    Start();
    TMDIChild* hidden = NewDocument(64, 64);
    NewDocument(64, 64);
    Change(hidden, 300);
    hidden->WindowState = wsMinimized;
    ASSERT_EQ(hidden->WindowState(), wsMinimized);

    TWindowState whileAsked = wsMinimized;
    TModalAnswer a;
    a.kind = TModalKind::MessageBox;
    a.result = kAnswerCancel;
    a.action = [&] { whileAsked = hidden->WindowState(); };
    PushModalAnswer(a);
    EXPECT_FALSE(MainForm->CloseQuery());
    EXPECT_EQ(whileAsked, wsNormal);
    EXPECT_EQ(MainForm->ActiveChild(), hidden);
}

TEST_F(ShellStartTest, TheWindowMenuShowsTheMinimisedPageItChooses)
{
    Start();
    TMDIChild* first = NewDocument(64, 64);
    NewDocument(64, 64);
    first->WindowState = wsMinimized;
    MainForm->WindowItemClick(MainForm);
    ASSERT_TRUE(MainForm->WindowListItems[0]->Visible());
    MainForm->WindowListItems[0]->Click();
    EXPECT_EQ(MainForm->ActiveChild(), first);
    EXPECT_EQ(first->WindowState(), wsNormal);
}

// Closing the page in front brings forward the page that was in front
// before it, whatever the order the pages were made in: Ctrl+F4 pressed
// again closes the page the person now sees.
TEST_F(ShellStartTest, ClosingThePageInFrontBringsThePageBehindItForward)
{
    Start();
    MainForm->Show();
    TMDIChild* first = NewDocument(64, 64);
    TMDIChild* second = NewDocument(64, 64);
    TMDIChild* third = NewDocument(64, 64);
    third->Close();
    QApplication::processEvents();
    EXPECT_EQ(MainForm->ActiveChild(), second);
    MainForm->BringDocumentForward(first);
    MainForm->BringDocumentForward(second);
    MainForm->BringDocumentForward(first);
    first->Close();
    QApplication::processEvents();
    EXPECT_EQ(MainForm->ActiveChild(), second);
}

TEST_F(ShellStartTest, YesSavesAsBeforeClosingAndACancelledSaveKeepsTheWindow)
{
    Start();
    TMDIChild* child = NewDocument(64, 64);
    Change(child, 300);
    bool canClose = true;
    Answer(kAnswerYes);
    TModalAnswer cancelSave;
    cancelSave.kind = TModalKind::SaveFile;
    cancelSave.result = 0;
    PushModalAnswer(cancelSave);
    child->FormCloseQuery(child, canClose);
    EXPECT_FALSE(canClose);  // Save As cancelled: the window stays with its changes
    EXPECT_TRUE(child->Undo.IsChanged());

    Answer(kAnswerYes);
    AnswerSaveAs(dir + "pic.kep");
    canClose = false;
    child->FormCloseQuery(child, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(child->Undo.IsChanged());
    EXPECT_EQ(child->Caption(), "pic.kep - " + dir + "pic.kep ( 100% )");
    EXPECT_EQ(MainForm->MruFiles.GetItem(0), dir + "pic.kep");
}

// Yes before closing a named document whose save fails (a full disk) tells
// the person with the path, and the window stays with its changes: closing
// it, or quitting, goes no further, and the file on disk is the last save.
TEST_F(ShellStartTest, AFailedSaveBeforeClosingSaysSoAndKeepsTheWindow)
{
    Start();
    TMDIChild* child = NewDocument(64, 64);
    child->Engine->GetActiveLayer()->image32.SetPixel(1, 2, 0xFF102030);
    Change(child, 300);
    Answer(kAnswerYes);
    AnswerSaveAs(dir + "pic.kep");
    bool canClose = false;
    child->FormCloseQuery(child, canClose);
    ASSERT_TRUE(canClose);
    const std::string saved = Read("pic.kep");

    Change(child, 200);
    const std::string failed = GetUIText(kTextSaveFailed);
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "closing the window");
        const int shown = GetLastMessageBox().shownCount;
        Answer(kAnswerYes);
        Answer(kAnswerOk);
        {
            CFileSizeLimit full(16);
            canClose = true;
            if (quitting)
                canClose = MainForm->CloseQuery();
            else
                child->FormCloseQuery(child, canClose);
        }
        EXPECT_FALSE(canClose);
        EXPECT_EQ(GetLastMessageBox().shownCount, shown + 2);
        EXPECT_EQ(GetLastMessageBox().text.find(failed), 0u) << GetLastMessageBox().text;
        EXPECT_NE(GetLastMessageBox().text.find(dir + "pic.kep"), std::string::npos);
        EXPECT_EQ(PendingModalAnswers(), 0u);
        EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
        EXPECT_TRUE(child->Undo.IsChanged());
        EXPECT_EQ(Read("pic.kep"), saved);
    }
}

// Yes before closing a document named after an exchange file that cannot
// hold it (a layer at half opacity, named after a PNG) writes that file,
// then asks for a name that keeps it whole: the window closes only once it
// is saved whole. A plain layer the PNG holds closes after the one save.
TEST_F(ShellStartTest, YesBeforeClosingSavesWholeWhatAnExportCannotHold)
{
    Start();
    TMDIChild* child = NewDocument(64, 64);
    child->Engine->SetFilePath(dir + "pic.png");
    child->Engine->GetActiveLayer()->prop.alpha = 128;
    Change(child, 300);
    Answer(kAnswerYes);
    TModalAnswer cancelSave;
    cancelSave.kind = TModalKind::SaveFile;
    cancelSave.result = 0;
    PushModalAnswer(cancelSave);
    bool canClose = true;
    child->FormCloseQuery(child, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(Read("pic.png").empty());
    EXPECT_TRUE(child->Undo.IsChanged());

    Answer(kAnswerYes);
    AnswerSaveAs(dir + "pic.kep");
    child->FormCloseQuery(child, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(child->Undo.IsChanged());
    EXPECT_EQ(child->Engine->GetFilePath(), dir + "pic.kep");
    EXPECT_EQ(MainForm->MruFiles.GetItem(0), dir + "pic.kep");

    // A plain layer at the resolution a PNG reads back at: the file holds it.
    child->Engine->GetActiveLayer()->prop.alpha = 255;
    child->Engine->SetFilePath(dir + "plain.png");
    Change(child, kDefaultDpi);
    Answer(kAnswerYes);
    canClose = false;
    child->FormCloseQuery(child, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(MainForm->MruFiles.GetItem(0), dir + "plain.png");
}

TEST_F(ShellStartTest, QuittingAsksForEveryChangedDocumentActiveOrNot)
{
    Start();
    TMDIChild* changed = NewDocument(64, 64);
    Change(changed, 300);
    TMDIChild* clean = NewDocument(64, 64);
    ASSERT_EQ(MainForm->ActiveChild(), clean);
    // A tool window has the focus; the changed document is not the active one.
    FormToolbar->activateWindow();
    Answer(kAnswerCancel);
    EXPECT_FALSE(MainForm->CloseQuery());
    EXPECT_EQ(MainForm->DocumentWindows().size(), 2u);
    Answer(kAnswerNo);
    EXPECT_TRUE(MainForm->CloseQuery());
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

// Yes for a document that is not the active one saves that document under
// its own path: neither the active document's pages nor its name go there.
TEST_F(ShellStartTest, QuittingSavesEachChangedDocumentUnderItsOwnPath)
{
    Start();
    TMDIChild* changed = NewDocument(64, 64);
    Change(changed, 300);
    Answer(kAnswerYes);
    AnswerSaveAs(dir + "changed.kep");
    bool canClose = false;
    changed->FormCloseQuery(changed, canClose);
    ASSERT_TRUE(canClose);
    TMDIChild* active = NewDocument(32, 32);
    ASSERT_EQ(MainForm->ActiveChild(), active);
    Change(changed, 200);
    FormToolbar->activateWindow();  // as the question box leaves it
    Answer(kAnswerYes);
    Answer(kAnswerCancel);  // the active document's own question
    Change(active, 150);
    EXPECT_FALSE(MainForm->CloseQuery());
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(changed->Undo.IsChanged());
    EXPECT_TRUE(active->Undo.IsChanged());
    EXPECT_EQ(active->Engine->GetFilePath(), kUntitledPath);
    const std::string saved = Read("changed.kep");
    EXPECT_NE(saved.find("width=\"64\""), std::string::npos);
    EXPECT_NE(saved.find("dpi=\"200\""), std::string::npos);
}

TEST_F(ShellStartTest, CloseWritesTheSettingsFileOnceAndReportsAFailureOnce)
{
    Start();
    Write("kept.kep", "x");
    MainForm->MruFiles.Add(dir + "kept.kep");
    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    CConfigFile config;
    ASSERT_TRUE(config.Load(dir + "config.xml"));
    int32_t childWidth = 0;
    EXPECT_TRUE(config.GetNum("MainWindow", "ChildWidth", childWidth));
    EXPECT_EQ(childWidth, 550);
    std::string recent;
    EXPECT_TRUE(config.GetString("Config", "MRUFiles0", recent));
    EXPECT_EQ(recent, dir + "kept.kep");
    EXPECT_FALSE(MainForm->ConfigSaveFailed);

    // A folder that cannot take the file: reported once, not twice.
    MainForm->ConfigPath = dir + "missing/config.xml";
    const int shown = GetLastMessageBox().shownCount;
    Answer(kAnswerOk);
    Answer(kAnswerOk);
    MainForm->FormClose(MainForm, action);
    MainForm->FormClose(MainForm, action);
    EXPECT_TRUE(MainForm->ConfigSaveFailed);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(GetLastMessageBox().text, std::string(GetUIText(kTextSaveFailed)) + "\n\n" + MainForm->ConfigPath);

    // A settings folder that cannot be made keeps nothing either: said so,
    // with the place the settings were to go.
    DestroyProgramForms();
    ClearModalAnswers();
    Write("plain", "");
    SetAppFolder(dir + "plain/kelpad");
    Start();
    Answer(kAnswerOk);
    MainForm->FormClose(MainForm, action);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(GetLastMessageBox().text,
              std::string(GetUIText(kTextSaveFailed)) + "\n\n" + dir + "plain/kelpad/config.xml");
}

// A settings file broken in its middle (a hand edit that left a key
// element open) holds settings the program could not read: it says so at
// start and leaves the file as it is at close, instead of writing the
// defaults over them.
TEST_F(ShellStartTest, ASettingsFileNotReadToItsEndIsReportedAndKept)
{
    const std::string broken =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config>\n <MainWindow>\n"
        "  <ChildWidth type=\"num\" value=\"600\" >\n"
        "  <SaveLanguage type=\"bool\" value=\"true\" />\n  <Language type=\"str\" value=\"English\" />\n"
        " </MainWindow>\n</Config>\n";
    Write("config.xml", broken);
    Answer(kAnswerOk);
    Start();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(GetLastMessageBox().text, std::string(GetUIText(kTextSettingsUnread)) + "\n\n" + dir + "config.xml:7");
    EXPECT_EQ(MainForm->Settings.childClientWidth, 600);  // read before the fault
    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    EXPECT_EQ(Read("config.xml"), broken);
    EXPECT_FALSE(MainForm->ConfigSaveFailed);

    // Mended, it is read and written again.
    DestroyProgramForms();
    std::remove((dir + "config.xml").c_str());
    Start();
    MainForm->FormClose(MainForm, action);
    CConfigFile config;
    EXPECT_TRUE(config.Load(dir + "config.xml"));
}

// The brush sets and palettes that cannot be written at close say so in the
// language the person chose, as the settings file does.
TEST_F(ShellStartTest, FilesNotSavedAtCloseAreReportedInTheInterfaceLanguage)
{
    Start();
    MainForm->SwitchToEnglish();
    FormPalette->palettes[0].emplace_back();  // a palette with a colour has a file to write
    // Folders where the files go: neither can be written.
    ASSERT_EQ(mkdir((dir + "brush.xml").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "palette.xml").c_str(), 0700), 0);
    const struct {
        uint8_t text;
        std::function<void()> save;
    } saves[] = {{kTextBrushSetsUnsaved, [] { FormBrush->SaveBrushSets(); }},
                 {kTextPalettesUnsaved, [] { FormPalette->SavePlacement(); }}};
    for (const auto& save : saves) {
        Answer(kAnswerOk);
        save.save();
        EXPECT_EQ(PendingModalAnswers(), 0u);
        const std::string text = GetLastMessageBox().text;
        EXPECT_EQ(text.rfind(GetUIText(save.text), 0), 0u) << text;
    }
    GetEngineEnv().language = 0;  // the next start begins in Japanese
}

// A main window kept at a place off every monitor is put back at start
// when the person says yes. It gets the whole available area before the
// window manager has framed it, so the frame would reach past the screen's
// bottom and right edges, hiding the status bar: it is marked to be fitted
// again, frame inside, when the frame comes, as at the first start.
TEST_F(ShellStartTest, AMainWindowPutBackOnTheScreenIsFittedAgainWithItsFrame)
{
    const std::string offScreen =
        "<Config><MainWindow><Left type=\"num\" value=\"20000\" />"
        "<Top type=\"num\" value=\"20000\" /><WindowState type=\"num\" value=\"0\" />"
        "<Width type=\"num\" value=\"640\" /><Height type=\"num\" value=\"480\" />"
        "</MainWindow></Config>";
    for (int answer : {kAnswerYes, kAnswerNo}) {
        Write("config.xml", offScreen);
        Answer(answer);
        Start();
        EXPECT_EQ(PendingModalAnswers(), 0u);
        EXPECT_EQ(GetLastMessageBox().text, GetUIText(kTextResetPlacement));
        EXPECT_EQ(MainForm->Left() == 0 && MainForm->Top() == 0, answer == kAnswerYes) << answer;
        EXPECT_EQ(MainForm->FitToAreaWhenFramed, answer == kAnswerYes) << answer;
        DestroyProgramForms();
    }
}

// A settings file that keeps no state of the main window (one written
// elsewhere, or cut short) gives it the whole available area, as the first
// start does, and so marks it to be fitted again, frame inside, when the
// frame comes: else its title bar lies above the screen, out of reach.
TEST_F(ShellStartTest, AMainWindowWithoutAStoredStateIsFittedWithItsFrameAsAtTheFirstStart)
{
    for (const char* file : {"", "<Config><MainWindow><ChildWidth type=\"num\" value=\"600\" /></MainWindow></Config>"}) {
        if (*file) Write("config.xml", file);
        Start();
        EXPECT_EQ(MainForm->Place().topLeft(), QPoint(0, 0)) << file;
        EXPECT_TRUE(MainForm->FitToAreaWhenFramed) << file;
        DestroyProgramForms();
    }
}

// A settings file with nothing in it, or a settings folder that cannot be
// made, is a start with nothing stored: the tool windows take the first
// start's layout, not their bare default places, where they overlap.
TEST_F(ShellStartTest, AStartWithNothingReadLaysTheToolWindowsOutAsTheFirstStart)
{
    const auto places = [] {
        std::vector<QRect> p;
        for (TForm* form : {static_cast<TForm*>(FormControl), static_cast<TForm*>(FormAlign),
                            static_cast<TForm*>(FormLayer), static_cast<TForm*>(FormBrush)})
            p.push_back(form->Place());
        return p;
    };
    Start();
    const std::vector<QRect> first = places();
    DestroyProgramForms();

    Write("config.xml", "");
    Start();
    EXPECT_EQ(places(), first) << "empty file";
    DestroyProgramForms();

    // Settings kept, with the tool windows' sections taken out by hand.
    Write("config.xml", "<?xml version=\"1.0\" ?>\n<Config>\n    <NewWindow>\n"
                        "        <Width type=\"num\" value=\"800\" />\n    </NewWindow>\n</Config>\n");
    Start();
    EXPECT_EQ(places(), first) << "no window section";
    DestroyProgramForms();

    Write("plain", "");
    SetAppFolder(dir + "plain/kelpad");
    Start();
    EXPECT_EQ(places(), first) << "no folder";
}

// A settings file that lost only some tool windows' sections lays those
// windows out where the first start does, beside the ones it keeps: placed
// while the program's windows were still being made, each leaned on
// neighbours not placed yet, the tool palette over the colour window.
TEST_F(ShellStartTest, ToolWindowsWithoutTheirSectionsTakeTheFirstStartPlaces)
{
    const auto places = [] {
        std::vector<QRect> p;
        for (TForm* form : ToolWindowsInLayoutOrder()) p.push_back(form->Place());
        return p;
    };
    Start();
    const std::vector<QRect> first = places();
    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    DestroyProgramForms();
    const std::string kept = Read("config.xml");
    const std::vector<std::vector<std::string>> cuts = {
        {"ToolWindow"}, {"NaviWindow", "ColorWindow"}, {"BrushWindow", "BrushControlWindow", "LayerWindow"}};
    for (const std::vector<std::string>& cut : cuts) {
        std::string xml = kept;
        for (const std::string& section : cut) {
            const size_t from = xml.find("<" + section + ">");
            const std::string end = "</" + section + ">";
            ASSERT_NE(from, std::string::npos) << section;
            xml.erase(from, xml.find(end, from) + end.size() - from);
        }
        Write("config.xml", xml);
        Start();
        EXPECT_EQ(places(), first) << cut.front();
        DestroyProgramForms();
    }
}

// Objects cut to the clipboard stay marked, greyed in the object list, only
// while their block is there: another program's copy takes the marks away.
TEST_F(ShellStartTest, AnotherProgramsCopyTakesTheCutMarksAway)
{
    Start();
    CMangaEngine& doc = *NewDocument(64, 64)->Engine;
    CMangaLayer* layer = doc.AddLayerVector(nullptr);
    ASSERT_NE(layer, nullptr);
    doc.AddVectorObject(layer, 0)->SetRect(4, 4, 8, 8);
    layer->SetSelection({0});
    ASSERT_NE(GetObjectWindowHost(), nullptr);
    CutVectors(*GetObjectWindowHost());
    const CMangaVector& object = *layer->objects.Get(0);
    ASSERT_TRUE(object.prop.cutMark);
    QApplication::clipboard()->setText("another program's text");
    EXPECT_FALSE(object.prop.cutMark);
}

TEST_F(ShellStartTest, HandedOverFilesOpenInTheirOwnWindowsAndGoToTheRecentLists)
{
    Start();
    CImage32 picture(40, 30);
    picture.Fill(0xFF336699u);
    ASSERT_TRUE(WritePngRgb(dir + "handed.png", picture, nullptr));
    MainForm->ReceiveHandOver(dir + "handed.png");
    ASSERT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(MainForm->ActiveChild()->StatusBar->Panels(1)->Text(), "40 * 30 pixel");
    EXPECT_EQ(MainForm->MruFiles.GetItem(0), dir + "handed.png");
    EXPECT_EQ(MainForm->MruFolders.GetItem(0), dir.substr(0, dir.size() - 1));

    Answer(kAnswerOk);  // the opener's own message for a file that is gone
    MainForm->ReceiveHandOver(dir + "gone.png");
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
    {
        // A pipe named like a picture is refused with the same message,
        // without waiting for a writer and unread.
        CFifoWatch pipe(dir + "pipe.png");
        ASSERT_TRUE(pipe.Made());
        Answer(kAnswerOk);
        MainForm->ReceiveHandOver(dir + "pipe.png");
        EXPECT_EQ(pipe.ReadersSeen(), 0);
    }
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    MainForm->ReceiveHandOver("");  // only raises the window
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
}

// Files that come together (a drop of several, hand-overs in a burst) each
// open in a window whose title names its file at once, also the windows
// covered by the next ones before they were ever painted.
TEST_F(ShellStartTest, FilesOpenedTogetherEachNameTheirFileInTheTitle)
{
    Start();
    MainForm->Show();
    CImage32 picture(40, 30);
    picture.Fill(0xFF336699u);
    const std::vector<std::string> names = {"絵一.png", "絵二.png", "絵三.png"};
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        paths.push_back(dir + name);
        ASSERT_TRUE(WritePngRgb(paths.back(), picture, nullptr));
    }
    const std::function<void()> ways[] = {
        [&] { MainForm->DropFiles(MainForm, paths); },
        [&] {
            for (const std::string& path : paths) MainForm->ReceiveHandOver(path);
        }};
    for (const auto& way : ways) {
        way();
        QApplication::processEvents();
        const std::vector<TMDIChild*> windows = MainForm->DocumentWindows();
        ASSERT_EQ(windows.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(windows[i]->Caption().rfind(names[i] + " - " + paths[i], 0), 0u) << windows[i]->Caption();
        for (TMDIChild* child : windows) child->Close();
        QApplication::processEvents();
    }
}

// A second start brings a minimised main window back as it was before it
// was minimised: maximised when it was maximised.
TEST_F(ShellStartTest, AHandOverBringsAMinimisedMainWindowBackAsItWas)
{
    Start();
    MainForm->Show();
    const Qt::WindowStates kShown = Qt::WindowMinimized | Qt::WindowMaximized;
    const struct {
        Qt::WindowStates before, after;
    } cases[] = {{Qt::WindowMinimized, Qt::WindowNoState},
                 {Qt::WindowMinimized | Qt::WindowMaximized, Qt::WindowMaximized},
                 {Qt::WindowMaximized, Qt::WindowMaximized}};
    for (const auto& c : cases) {
        MainForm->setWindowState(c.before);
        QApplication::processEvents();
        MainForm->ReceiveHandOver("");
        QApplication::processEvents();
        EXPECT_EQ((MainForm->windowState() & kShown).toInt(), c.after.toInt()) << "from " << c.before.toInt();
    }
}

// A double click on the frame's empty area opens the open dialog; one that
// a document window lets pass on stays that window's.
TEST_F(ShellStartTest, ADoubleClickOnTheEmptyAreaOpensTheOpenDialog)
{
    Start();
    MainForm->Show();
    QApplication::processEvents();
    CImage32 picture(40, 30);
    picture.Fill(0xFF336699u);
    ASSERT_TRUE(WritePngRgb(dir + "a.png", picture, nullptr));
    QWidget* area = MainForm->MdiArea()->viewport();
    const auto doubleClick = [area](const QPoint& at) {
        QMouseEvent click(QEvent::MouseButtonDblClick, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &click);
    };
    TModalAnswer open;
    open.kind = TModalKind::OpenFile;
    open.result = 1;
    open.paths = {dir + "a.png"};
    PushModalAnswer(open);
    doubleClick(QPoint(5, 5));
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ASSERT_EQ(MainForm->DocumentWindows().size(), 1u);

    PushModalAnswer(open);
    QWidget* frame = MainForm->ActiveChild()->SubWindow();
    doubleClick(frame->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(PendingModalAnswers(), 1u);  // no dialog came
    EXPECT_EQ(MainForm->DocumentWindows().size(), 1u);
}

TEST_F(ShellStartTest, SavedPlacesAndTheToolShortcutFollowTheRecord)
{
    CConfigFile config;
    config.SetNum("ToolWindow", "Left", 40);
    config.SetNum("ToolWindow", "Top", 50);
    config.SetBool("ToolWindow", "Visible", false);
    config.SetNum("MainWindow", "GridZoom", 9999);
    ASSERT_TRUE(config.Save(dir + "config.xml"));
    Start();
    EXPECT_EQ(FormToolbar->Left(), 40);
    EXPECT_FALSE(FormToolbar->wantVisible);
    EXPECT_EQ(MainForm->MangaSystem.grid.emphasisInterval, 256);

    MainForm->ToolState.subBrush = 3;  // a key shortcut chose the eraser
    MainForm->UpdateWindows(RefreshForView(kViewTool));
    EXPECT_EQ(FormToolbar->CurrentButton(), 1);
    EXPECT_EQ(FormControl->LabelTool->Caption(), "消しゴム");
}

// A tool chosen on the tool palette shows its options, icon and name at
// once; C steps the brush correction, but not as part of Ctrl+C.
TEST_F(ShellStartTest, AToolChoiceShowsItsOptionsAndKeyCStepsTheCorrection)
{
    Start();
    FormToolbar->SelectButton(4);  // rectangle fill
    EXPECT_EQ(FormControl->ShownPanel(), kPanelFill);
    EXPECT_EQ(FormControl->LabelTool->Caption(), "矩形描画");
    ASSERT_EQ(FormControl->toolIcon.width, FormToolbar->toolIcon.width);
    EXPECT_EQ(FormControl->toolIcon.GetPixel(10, 10), FormToolbar->toolIcon.GetPixel(10, 10));
    EXPECT_FALSE(FormControl->EditFillWidth->Enabled());  // a rectangle has no line width
    FormToolbar->SelectButton(0);
    EXPECT_EQ(FormControl->ShownPanel(), kPanelBrush);

    struct TCase {
        bool control;
        int correction;
    } presses[] = {{false, 1}, {false, 2}, {true, 2}, {false, 3}, {false, 0}};
    for (const TCase& c : presses) {
        SetKeyDown(kVkControl, c.control);
        SetKeyDown('C', true);
        MainForm->PollToolShortcuts();
        SetKeyDown('C', false);
        SetKeyDown(kVkControl, false);
        EXPECT_EQ(FormControl->ComboBoxBrushCorrect->ItemIndex(), c.correction);
    }
}

// A new document window lies inside the main window's area, its status bar
// and scroll bars in view, however large the last one was.
TEST_F(ShellStartTest, ANewDocumentWindowOpensInsideTheMainWindow)
{
    Start();
    MainForm->SetPlace(QRect(0, 0, 700, 450));
    MainForm->Show();
    QApplication::processEvents();
    TMDIChild* child = NewDocument(100, 100);
    QApplication::processEvents();
    const QRect room = MainForm->MdiArea()->viewport()->rect();
    EXPECT_TRUE(room.contains(child->SubWindow()->geometry())) << child->SubWindow()->geometry().height();
}

// A document opened while another is maximised opens maximised too, and
// its restore button gives it its own size, not a sliver.
TEST_F(ShellStartTest, ADocumentOpenedBesideAMaximisedOneRestoresToItsOwnSize)
{
    Start();
    MainForm->SetPlace(QRect(0, 0, 900, 700));
    MainForm->Show();
    TMDIChild* first = NewDocument(100, 100);
    QApplication::processEvents();
    first->WindowState = wsMaximized;
    QApplication::processEvents();
    TMDIChild* second = NewDocument(100, 100);
    QApplication::processEvents();
    EXPECT_EQ(second->WindowState(), wsMaximized);
    second->WindowState = wsNormal;
    QApplication::processEvents();
    EXPECT_EQ(second->ClientWidth(), MainForm->Settings.childClientWidth);
    EXPECT_EQ(second->ClientHeight(), MainForm->Settings.childClientHeight);
}

// The places saved at close come back to the pixel at the next start, start
// after start, whatever frame the window manager puts around the windows.
TEST_F(ShellStartTest, SavedPlacesComeBackToThePixelStartAfterStart)
{
    Start();
    MainForm->SetPlace(QRect(30, 40, 700, 500));
    MainForm->Show();
    QRect tool = FormToolbar->Place();
    tool.moveTo(610, 120);
    FormToolbar->SetPlace(tool);
    FormToolbar->Show();
    QApplication::processEvents();
    ASSERT_NE(MainForm->frameGeometry(), MainForm->geometry());  // the platform draws frames
    const QRect mainFrame = MainForm->frameGeometry(), toolFrame = FormToolbar->frameGeometry();
    for (int start = 1; start <= 2; ++start) {
        Restart();
        EXPECT_EQ(MainForm->frameGeometry(), mainFrame) << start;
        EXPECT_EQ(FormToolbar->frameGeometry(), toolFrame) << start;
    }
}


// Places kept on a larger screen come back wholly on this one: the stored
// ones that reach past it, and the default places of windows whose stored
// place lies off it.
TEST_F(ShellStartTest, ToolWindowsFromALargerScreenStartWhollyOnThisOne)
{
    CConfigFile config;
    config.SetNum("ToolWindow", "Left", 760);  // its corner on the screen, the rest past it
    config.SetNum("ToolWindow", "Top", 100);
    config.SetNum("PaletteWindow", "Left", 300);
    config.SetNum("PaletteWindow", "Top", 200);
    config.SetNum("PaletteWindow", "Width", 16000);
    config.SetNum("PaletteWindow", "Height", 16000);
    config.SetNum("ControlWindow", "Left", 1700);  // off this screen: the default place
    config.SetNum("ControlWindow", "Top", 400);
    ASSERT_TRUE(config.Save(dir + "config.xml"));
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (TForm* form : {static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormPalette),
                        static_cast<TForm*>(FormControl), static_cast<TForm*>(FormColor)}) {
        EXPECT_TRUE(form->Visible()) << form->Name;
        EXPECT_TRUE(screen.contains(form->Bounds())) << form->Name;
    }
    EXPECT_EQ(FormToolbar->Place().y(), 100);  // moved only as far as it must
}


// A main window closed maximised starts maximised, and its restore button
// gives it the size it had before it was maximised, start after start.
TEST_F(ShellStartTest, AMaximisedMainWindowRestoresToItsNormalSizeAfterARestart)
{
    CConfigFile config;  // not the first start, whose main window takes the screen
    config.SetNum("MainWindow", "WindowState", 0);
    config.SetNum("MainWindow", "Width", 640);
    config.SetNum("MainWindow", "Height", 420);
    ASSERT_TRUE(config.Save(dir + "config.xml"));
    Start();
    MainForm->Show();
    QApplication::processEvents();
    MainForm->WindowState = wsMaximized;
    QApplication::processEvents();
    for (int start = 1; start <= 2; ++start) {
        Restart();
        EXPECT_EQ(MainForm->WindowState(), wsMaximized) << start;
    }
    MainForm->WindowState = wsNormal;
    QApplication::processEvents();
    EXPECT_EQ(MainForm->Place().size(), QSize(640, 420));
}

// A main window kept from a larger screen comes wholly onto this one when
// its centre lies on it, at its stored place where that fits. Fitted, it
// meets the screen's edges before the window manager has framed it, so the
// frame (the title bar above all) would lie past them: it is marked to be
// fitted again, frame inside, when the frame comes. A place that fits is
// left as it is.
TEST_F(ShellStartTest, AMainWindowFromALargerScreenStartsWhollyOnThisOne)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(screen.contains(QRect(150, 120, 1200, 700)));
    for (const QRect stored : {QRect(150, 120, 1200, 700), QRect(150, 120, 400, 300)}) {
        CConfigFile config;
        config.SetNum("MainWindow", "WindowState", 0);
        config.SetNum("MainWindow", "Left", stored.x());
        config.SetNum("MainWindow", "Top", stored.y());
        config.SetNum("MainWindow", "Width", stored.width());
        config.SetNum("MainWindow", "Height", stored.height());
        ASSERT_TRUE(config.Save(dir + "config.xml"));
        Start();
        const QRect place = MainForm->Place();
        if (screen.contains(stored)) {
            EXPECT_EQ(place, stored);
        } else {
            EXPECT_TRUE(screen.contains(place));
            EXPECT_EQ(place.size(), stored.size().boundedTo(screen.size()));
        }
        EXPECT_EQ(MainForm->FitToAreaWhenFramed, !screen.contains(stored)) << stored.width();
        DestroyProgramForms();
    }
}

}  // namespace
}  // namespace vorn
