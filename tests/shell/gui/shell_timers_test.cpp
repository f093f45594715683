// The main window's timers, menus and progress window driven by hand, with
// the millisecond clock injected.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

#include "document/manga_engine.h"
#include "platform/app_folder.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/timer.h"
#include "platform/tick_clock.h"
#include "foundation/progress_window.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "platform/gui/string_grid.h"
#include "shell/gui/childwin.h"
#include "layerpanels/gui/object_win.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/toolbar_win.h"
#include "support/mouse_drag.h"
#include "support/temp_folder.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {
namespace {

// Each test gets its own application folder and a freshly built set of program forms, so settings,
// recent lists and documents start anew. The timer handlers and menu handlers are then called by
// hand, and time moves only where a test advances its fake clock.
class ShellTimersTest : public TempFolderTest {
protected:
    // The order matters: the base class comes first because dir is used right after it, and the
    // forms come last so that they are created with the application folder already pointing there.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        CreateProgramForms();
    }
    // Undoes SetUp in reverse, so the forms are destroyed while the application folder is still
    // set to the test's own.
    void TearDown() override
    {
        DestroyProgramForms();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
    // The engine is moved into the new window, so the returned pointer is for looking only and the
    // test must not delete it. EXPECT is used because an ASSERT cannot return from a function that
    // yields a value.
    TMDIChild* NewDocument()
    {
        auto document = std::make_unique<CMangaEngine>();
        EXPECT_TRUE(document->InitDocument(256, 256, kLayer32));
        return MainForm->AddDocumentWindow(std::move(document));
    }
};

// The object window notes the recount until 10 s after the change.
TEST_F(ShellTimersTest, HistogramFollowsFiveSecondsAfterTheLastChange)
{
    // Set up before the document, so the window and its layer mark take their ticks from this
    // clock.
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    MainForm->TimerWatchTimer(MainForm);  // the first tick sees the new window
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    // The wait starts here, at tick 10000. At 15000 exactly 5000 ms have passed and the mark must
    // still stand; at 15001 the recount runs.
    layer->MarkChanged();
    clock.Advance(5000);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_TRUE(layer->changed);
    clock.Advance(1);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_FALSE(layer->changed);  // recounted, mark cleared
    // Searching with rfind from position 0 can match only at the start, so this checks the opening
    // words and leaves the rest of the note free to vary.
    const std::string note = FormObject->StatusBar->SimpleText();
    EXPECT_EQ(note.rfind("Histogram updated (", 0), 0u) << note;
    // The note's ten seconds count from the change and not from the recount: tick 20000 is exactly
    // 10000 after the mark and keeps the note, 20001 clears it.
    clock.Advance(4999);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_EQ(FormObject->StatusBar->SimpleText(), note);
    clock.Advance(1);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_EQ(FormObject->StatusBar->SimpleText(), "");
}

TEST_F(ShellTimersTest, NotYetReadyWindowStopsTheWatchTick)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    child->Ready = false;
    child->Engine->GetActiveLayer()->MarkChanged();
    // Well past the 5000 ms wait, so a recount would be due and the cleared Ready flag alone holds
    // it back.
    clock.Advance(9000);
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_TRUE(child->Engine->GetActiveLayer()->changed);
    // The tick must stop before it records the window as the last active one; otherwise a later
    // tick, with the window ready, would no longer see a change of document.
    EXPECT_NE(MainForm->LastActiveChild, child);
}

// On a change of the active document the line width, typed in inches, is
// read again at the new document's resolution.
TEST_F(ShellTimersTest, LineWidthFollowsTheActiveDocumentsResolution)
{
    TComboBox* unit = FormControl->ComboBoxFillWidth;
    // The unit has to be in force before the text is applied, so that the 1 is read as one inch.
    unit->ItemIndex = kUnitInch;
    unit->OnSelect(unit);
    FormControl->EditFillWidth->Text = "1";
    FormControl->ApplyLineWidth();
    EXPECT_DOUBLE_EQ(FormControl->lineWidth.ValueX, 600);  // no document: 600 dpi
    TMDIChild* child = NewDocument();
    child->Engine->dpi = 300;
    // Nothing applies the width by hand this time. The tick notices the new active document and
    // converts again: 1 inch at 300 dpi gives 300.
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_DOUBLE_EQ(FormControl->lineWidth.ValueX, 300);
}

TEST_F(ShellTimersTest, ToolWindowsToggleAtMostEvery300msAndComeBackAsTheyWere)
{
    CFakeTickClock clock(100000);
    // Puts one window away before the first toggle, to tell a window the user had hidden from one
    // that the toggle hid.
    FormAlign->wantVisible = false;
    FormAlign->Hide();
    ASSERT_TRUE(FormToolbar->Visible());
    MainForm->ToggleToolWindows();
    EXPECT_FALSE(FormToolbar->Visible());
    clock.Advance(299);
    MainForm->ToggleToolWindows();  // too soon: nothing
    EXPECT_FALSE(FormToolbar->Visible());
    // Now exactly 300 ms after the first toggle, which is enough. The refused call at 299 must not
    // restart the guard, or this one would come only 1 ms after it.
    clock.Advance(1);
    MainForm->ToggleToolWindows();
    EXPECT_TRUE(FormToolbar->Visible());
    EXPECT_FALSE(FormAlign->Visible());  // it was hidden before
}

// The text a menu item shows: its access-key marks taken out, "&&" read as "&".
std::string ShownText(const TMenuItem* item) { return item->Action()->iconText().toStdString(); }

TEST_F(ShellTimersTest, PathsWithAnAmpersandShowAsTheyAreInTheMenus)
{
    // The names are chosen to go wrong if copied into a caption unescaped: "&&" would show as a
    // single "&", and "x&y.lua" would lose its "&" and make y the access key.
    const std::string folder = dir + "R&D", file = folder + "/a&&b.kep", script = folder + "/x&y.lua";
    MainForm->MruFiles.Add(file);
    MainForm->MruFolders.Add(folder);
    MainForm->MruScripts.Add(script);
    MainForm->ScriptFileName = script;
    NewDocument()->Engine->SetFilePath(file);
    // The three handlers write the captions, so they run after the lists and the document's path
    // are set and before an item is read.
    MainForm->FileItemClick(MainForm);
    MainForm->WindowItemClick(MainForm);
    MainForm->ScriptItemClick(MainForm);
    // Each item keeps its own access key.
    const struct {
        const TMenuItem* item;
        std::string shown;
        Qt::Key key;
    } cases[] = {{MainForm->ReOpenItems[0], "1  " + file, Qt::Key_1},
                 {MainForm->ReOpenFolderItems[0], "1  " + folder, Qt::Key_1},
                 {MainForm->WindowListItems[0], "1 " + file, Qt::Key_1},
                 {MainForm->ScriptRecentItems[0], "1  " + script, Qt::Key_1},
                 {MainForm->ScriptExecuteItem, "x&y.lua", Qt::Key_E}};
    for (const auto& c : cases) {
        // Only the leading part is compared, because a caption may go on after the path, as the
        // script item's does with its access key.
        EXPECT_EQ(ShownText(c.item).substr(0, c.shown.size()), c.shown);
        // mnemonic takes the first single "&" in the text. With the script name unescaped it would
        // find Alt+Y here instead of Alt+E.
        EXPECT_EQ(QKeySequence::mnemonic(c.item->Action()->text()), QKeySequence(Qt::ALT | c.key));
    }
}

TEST_F(ShellTimersTest, RecentFileMenuCaptionsAndWindowList)
{
    // Added from f15 down to f0 because the latest addition heads the list; item i then shows file
    // i.
    for (int i = 15; i >= 0; --i) {
        const std::string path = dir + "f" + std::to_string(i) + ".kep";
        MainForm->MruFiles.Add(path);
    }
    MainForm->FileItemClick(MainForm);
    EXPECT_TRUE(MainForm->FileRecentFileItem->Enabled());
    // The access keys run from 1 for the first item to 0 for the tenth, then go on with letters,
    // so the sixteenth still has one.
    EXPECT_EQ(MainForm->ReOpenItems[0]->Caption(), "&1  " + dir + "f0.kep");
    EXPECT_EQ(MainForm->ReOpenItems[9]->Caption(), "&0  " + dir + "f9.kep");
    EXPECT_EQ(MainForm->ReOpenItems[15]->Caption(), "&y  " + dir + "f15.kep");
    EXPECT_FALSE(MainForm->FileRecentFolderItem->Enabled());
    EXPECT_FALSE(MainForm->FileSaveAsItem->Enabled());  // no document
    EXPECT_TRUE(MainForm->FileTabletMode0Item->Checked());
    // The clicks change the settings; the check marks are read after the File menu handler has run
    // again.
    MainForm->FileTabletMode1Item->Click();
    MainForm->FileTabletMouseItem->Click();
    MainForm->FileItemClick(MainForm);
    EXPECT_TRUE(MainForm->FileTabletMode1Item->Checked());
    EXPECT_FALSE(MainForm->FileTabletMode0Item->Checked());
    EXPECT_TRUE(MainForm->FileTabletMouseItem->Checked());
    EXPECT_EQ(MainForm->Settings.tabletMode, 1);
    EXPECT_TRUE(MainForm->Settings.mouseCoordinates);

    NewDocument();
    MainForm->FileItemClick(MainForm);
    EXPECT_FALSE(MainForm->FileSaveItem->Enabled());  // never saved
    EXPECT_TRUE(MainForm->FileSaveAsItem->Enabled());

    for (int i = 0; i < 5; ++i) NewDocument();
    MainForm->WindowItemClick(MainForm);
    int listed = 0;
    // The items exist whether used or not, so only the visible ones count as listed.
    for (TMenuItem* item : MainForm->WindowListItems) listed += item->Visible() ? 1 : 0;
    EXPECT_EQ(listed, 5);  // six windows, five listed
    EXPECT_EQ(MainForm->WindowListItems[0]->Caption(), "&1 Untitled");
    EXPECT_TRUE(MainForm->WindowNaviItem->Enabled());
    EXPECT_TRUE(MainForm->WindowLayerItem->Enabled());
    // The object and palette windows' items hide and show them and
    // remember the choice.
    const struct {
        const char* name;
        TMenuItem* item;
        TForm* form;
        // A pointer, because the flag is read again after each click.
        const bool* wantVisible;
    } windows[] = {{"object", MainForm->WindowObjectItem, FormObject, &FormObject->wantVisible},
                   {"palette", MainForm->WindowPaletteItem, FormPalette, &FormPalette->wantVisible}};
    for (const auto& w : windows) {
        ASSERT_TRUE(w.item->Enabled()) << w.name;
        // Two clicks cover both directions whatever state the window starts in, and leave it as it
        // was found.
        for (int i = 0; i < 2; ++i) {
            const bool shown = w.form->Visible();
            w.item->Click();
            EXPECT_NE(w.form->Visible(), shown) << w.name;
            EXPECT_EQ(*w.wantVisible, w.form->Visible()) << w.name;
            MainForm->WindowItemClick(MainForm);
            EXPECT_EQ(w.item->Checked(), w.form->Visible()) << w.name;
        }
    }
}

TEST_F(ShellTimersTest, ProgressWindowShowsAtOnceOrAfterASecond)
{
    CFakeTickClock clock(1000);
    // With false the window shows at once and cannot be cancelled; with true, below, it can be,
    // but waits.
    BeginProgress(false);
    EXPECT_TRUE(IsProgressWindowVisible());
    EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled());
    EndProgress();
    EXPECT_FALSE(IsProgressWindowVisible());

    BeginProgress(true);
    EXPECT_FALSE(IsProgressWindowVisible());
    TProgressProc progress = GetProgressCallback();
    TProgressInfo info;
    info.kind = 0;
    info.percent = 10;
    // Tick 2000 is exactly 1000 ms after the start and still too early; at 2001 the next progress
    // call itself brings the window up.
    clock.Advance(1000);
    EXPECT_TRUE(progress(info));
    EXPECT_FALSE(IsProgressWindowVisible());
    clock.Advance(1);
    EXPECT_TRUE(progress(info));
    EXPECT_TRUE(IsProgressWindowVisible());
    // The click stops nothing directly. The job learns of it when its next progress call returns
    // false.
    FormProgress->BitBtnCancelClick(FormProgress);
    info.kind = 2;
    EXPECT_FALSE(progress(info));
    LockProgressCancel();
    EXPECT_FALSE(FormProgress->BitBtnCancel->Enabled());
    EndProgress();
}

// While the progress window shows, its Cancel button is the only control
// the mouse reaches: a click in another window (the layer window's delete,
// the canvas) is dropped rather than acted on under a save; afterwards the
// other windows take clicks again.
TEST_F(ShellTimersTest, OnlyTheProgressWindowTakesClicksWhileItShows)
{
    TForm other;
    auto* button = new TButton(&other);
    button->SetBounds(10, 10, 80, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    other.Show();
    // Lets the window finish showing before clicks are aimed at the button.
    QApplication::processEvents();
    // A drag with a single point, the middle of the target, serves as a click.
    const auto click = [](QWidget* target) { DragMouseOver(target, {QPointF(target->width() / 2, target->height() / 2)}); };

    CFakeTickClock clock(1000);
    BeginProgress(true);
    TProgressProc progress = GetProgressCallback();
    TProgressInfo info;
    clock.Advance(1001);
    ASSERT_TRUE(progress(info));
    ASSERT_TRUE(IsProgressWindowVisible());
    click(button);
    EXPECT_EQ(clicks, 0);
    click(FormProgress->BitBtnCancel);
    EXPECT_FALSE(progress(info));
    EndProgress();
    // The same click on the same button now counts, which shows that the earlier one was dropped
    // and did not simply miss.
    click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShellTimersTest, AnalysisWindowStaysHiddenAndReadsZero)
{
    ASSERT_NE(FormAnalyze, nullptr);
    EXPECT_FALSE(FormAnalyze->Visible());
    EXPECT_EQ(FormAnalyze->Left(), 0);
    // Called by hand to fill the grid, though the window is hidden. Cells takes the column first,
    // then the row, so (1, 1) is the reading beside the name at (0, 1).
    FormAnalyze->TimerTimer(FormAnalyze);
    EXPECT_EQ(FormAnalyze->StringGrid->Cells(0, 1), "MA_OBJECTDRAW");
    EXPECT_EQ(FormAnalyze->StringGrid->Cells(1, 1), "0");
    EXPECT_EQ(FormAnalyze->StringGrid->Cells(2, 8), "[clock]");
    EXPECT_EQ(FormAnalyze->StringGrid->Cells(0, 7), "");
}

}  // namespace
}  // namespace vorn
