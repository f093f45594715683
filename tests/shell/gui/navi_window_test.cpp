// The navigator inside the program: its default place, its tool bar and
// status panels following the active document window, its settings section
// and its Window menu item across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QRect>
#include <QTimer>

#include "commands/layer_stack.h"
#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "layerpanels/gui/object_filler_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/tick_clock.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms_fixture.h"
#include "support/failing_allocation.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/navi_win.h"

namespace vorn {
namespace {

// Checks the navigator inside the full set of program forms, calling its handlers directly and
// reading the outcome from the document, the undo list, the status panels and the window's place.
// The forms are reached through globals such as MainForm and FormNavi, which the tests read afresh
// after a restart. WatchTick stands in for the main window's timer, through which the tool bar
// follows the active document and a changed thumbnail is redrawn. Settings pass from one run to
// the next only through the file written when the main form closes, so Restart closes before it
// destroys.
class NaviWindowTest : public ProgramFormsTest {
protected:
    // Closes the program as the user does (the settings file is written)
    // and starts it again.
    void Restart()
    {
        TCloseAction action = caFree;
        MainForm->FormClose(MainForm, action);
        DestroyProgramForms();
        CreateProgramForms();
    }
    void WatchTick() { MainForm->TimerWatchTimer(MainForm); }
    // Panel 0 names the step that undo would take back, after "<< ", and panel 1 the step that
    // redo would bring back, after ">> ". Either is empty when there is no such step.
    std::string Panel(int i) const { return FormNavi->StatusBar->Panels(i)->Text(); }
};

TEST_F(NaviWindowTest, FirstStartPlacesItAtTheMainWindowsRightEdgeBelowTheMenu)
{
    ASSERT_NE(FormNavi, nullptr);
    EXPECT_TRUE(FormNavi->Visible());
    EXPECT_TRUE(FormNavi->wantVisible);
    const QRect place = FormNavi->Bounds();
    EXPECT_EQ(place.width(), 230);
    EXPECT_EQ(place.height(), 200);
    // The right edges differ by 2 pixels: the window's own width of 230 is taken off first, then
    // the gap.
    EXPECT_EQ(place.x(), MainForm->Left() + MainForm->Width() - 230 - 2);
    const int menuBottom = MainForm->Place().y() + MainForm->MainMenu->Bar()->sizeHint().height();
    EXPECT_EQ(place.y(), std::max(MainForm->Top(), menuBottom + 8));
    // A top already below the menu passes through the clamp unchanged.
    EXPECT_EQ(MainForm->ClampToolWindowTop(menuBottom + 50), menuBottom + 50);
    // The snap window sits directly below it.
    EXPECT_EQ(FormAlign->Left(), FormNavi->frameGeometry().x());
    // QRect::bottom() is the last row inside the rectangle (top + height - 1), so one more is the
    // first free row under the frame.
    EXPECT_EQ(FormAlign->Top(), FormNavi->frameGeometry().bottom() + 1);
}

TEST_F(NaviWindowTest, ToolBarAndPanelsFollowTheActiveDocument)
{
    WatchTick();
    EXPECT_FALSE(FormNavi->ToolBar->Visible());
    TMDIChild* child = NewDocument(1000, 500, kLayer32);
    ASSERT_NE(child, nullptr);
    WatchTick();
    EXPECT_TRUE(FormNavi->ToolBar->Visible());
    // Compares the proportions by cross-multiplying, which needs no division: a 200 by 100
    // thumbnail of this 1000 by 500 document gives 100000 on both sides.
    EXPECT_EQ(child->Engine->thumbnail->width * 500, child->Engine->thumbnail->height * 1000);

    child->SetZoom(1.0);
    EXPECT_FALSE(FormNavi->ToolButtonZoomDefault->Enabled());
    child->ZoomIn();
    EXPECT_TRUE(FormNavi->ToolButtonZoomDefault->Enabled());
    // The tool buttons act on the press, so the tests call OnMouseDown. No tick follows, so the
    // button has to be disabled again by the zoom change itself.
    FormNavi->ToolButtonZoomDefault->OnMouseDown(FormNavi->ToolButtonZoomDefault, mbLeft, {}, 1, 1);
    EXPECT_EQ(child->View.info.zoom, 1.0);
    EXPECT_FALSE(FormNavi->ToolButtonZoomDefault->Enabled());

    EXPECT_FALSE(FormNavi->ToolButtonDefault->Enabled());
    FormNavi->ToolButtonFlip->OnMouseDown(FormNavi->ToolButtonFlip, mbLeft, {}, 1, 1);
    EXPECT_TRUE(child->View.info.IsMirrored());
    EXPECT_TRUE(FormNavi->ToolButtonDefault->Enabled());
    // Kept so that the comparison after the reset proves the panel's text was rewritten.
    const std::string mirrored = child->StatusBar->Panels(0)->Text();
    FormNavi->ToolButtonDefault->OnMouseDown(FormNavi->ToolButtonDefault, mbLeft, {}, 1, 1);
    EXPECT_FALSE(child->View.info.IsTransformed());
    EXPECT_FALSE(FormNavi->ToolButtonDefault->Enabled());
    // The document's zoom panel no longer says it is mirrored.
    EXPECT_NE(child->StatusBar->Panels(0)->Text(), mirrored);
    EXPECT_EQ(child->StatusBar->Panels(0)->Text().find("反転"), std::string::npos);

    // The step takes the old resolution from the document, so it must be pushed before dpi
    // changes. Here it records 600 to 300, and the undo below brings back 600.
    child->Undo.PushResolution(child->Engine->dpi, 300, "Resolution");
    child->Engine->dpi = 300;
    // The step went straight into the undo list, so the navigator is told to refresh by hand.
    FormNavi->UpdateButtons();
    EXPECT_EQ(Panel(0), "<< Resolution");
    EXPECT_EQ(Panel(1), "");
    EXPECT_TRUE(FormNavi->ToolButtonUndo->Enabled());
    FormNavi->ToolButtonUndo->OnMouseDown(FormNavi->ToolButtonUndo, mbLeft, {}, 1, 1);
    EXPECT_EQ(child->Engine->dpi, 600);
    EXPECT_EQ(Panel(0), "");
    EXPECT_EQ(Panel(1), ">> Resolution");
    EXPECT_TRUE(FormNavi->ToolButtonRedo->Enabled());

    child->Close();
    // Lets events posted by the close run before the tick looks for an active document.
    QApplication::processEvents();
    WatchTick();
    EXPECT_FALSE(FormNavi->ToolBar->Visible());
    EXPECT_EQ(Panel(0), "");
    EXPECT_EQ(Panel(1), "");
}

// A fill entry deleted in the fill window is a step of its own, but the
// navigator went on naming the step before it and offering the redo the
// new step had dropped.
// The navigator sized while memory ran out has no thumbnail to show; the
// next change of the document, with memory, gives it one again.
TEST_F(NaviWindowTest, AThumbnailMemoryLackedForComesBackWithTheNextChange)
{
    TMDIChild* child = NewDocument(1000, 500, kLayer32);
    ASSERT_NE(child, nullptr);
    WatchTick();
    CMangaEngine& doc = *child->Engine;
    {
        // The inner block limits the failure to the resize: allocation has to work again before
        // the document is invalidated below.
        CFailingAllocation fail;
        FormNavi->ClientWidth = FormNavi->ClientWidth() + 40;
        FormNavi->FormResize(FormNavi);
    }
    EXPECT_TRUE(doc.LacksRenderImages());
    doc.InvalidateAll();
    // Called directly because the timer's path would first wait for the document to be quiet for a
    // second.
    FormNavi->RefreshDirtyThumbnail();
    EXPECT_FALSE(doc.LacksRenderImages());
    EXPECT_EQ(doc.thumbnail->width * 500, doc.thumbnail->height * 1000);
    // The proportion check alone would also pass for a 0 by 0 thumbnail, since both products would
    // be 0.
    EXPECT_GT(doc.thumbnail->width, 1);
}

TEST_F(NaviWindowTest, PanelsFollowAStepTakenInTheFillWindow)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_NE(child, nullptr);
    WatchTick();
    int32_t index;
    CMangaLayer* layer = child->Engine->AddLayerVector(&index);
    ASSERT_NE(layer, nullptr);
    CMangaVector* rect = child->Engine->AddVectorObject(layer, 0);
    ASSERT_NE(rect, nullptr);
    rect->SetRect(10, 10, 50, 40);
    rect->filler.AddGradient(10, 10, 0xFF000000, 60, 50, 0xFFFFFFFF, 0, 0, 0);
    rect->filler.AddGradient(10, 10, 0xFF000000, 60, 10, 0xFFFFFFFF, 0, 1, 0);
    // This step is pushed and then undone so that a redo is waiting, which the deletion below must
    // drop.
    child->Undo.PushResolution(child->Engine->dpi, 300, "Resolution");
    child->Engine->dpi = 300;
    FormNavi->ToolButtonUndo->OnMouseDown(FormNavi->ToolButtonUndo, mbLeft, {}, 1, 1);
    ASSERT_EQ(Panel(1), ">> Resolution");

    FormObjectFiller->FillDeleteItemClick(FormObjectFiller);
    EXPECT_EQ(rect->filler.entries.count, 1);
    // No tick or UpdateButtons call comes between the deletion and these checks, so the fill
    // window's own handler must bring the navigator up to date.
    EXPECT_EQ(Panel(0), "<< Vector ()");
    EXPECT_EQ(Panel(1), "");
    EXPECT_TRUE(FormNavi->ToolButtonUndo->Enabled());
    EXPECT_FALSE(FormNavi->ToolButtonRedo->Enabled());
}

// The undo button acts past the Edit menu's enabling: under a save's
// progress window it took back the layer the save was about to write, and
// the writer read past the shortened list.
TEST_F(NaviWindowTest, UndoWaitsWhileASaveWritesTheDocument)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_NE(child, nullptr);
    WatchTick();
    ASSERT_EQ(AddLayer(*child->Engine, child->Undo, kLayer32), TLayerResult::kDone);
    child->Engine->SetFilePath(dir + "/two.kep");
    // A zero timer fires the next time events are processed. Queued before the save, the press
    // lands while the progress window is running events, not before or after the write.
    QTimer::singleShot(0, [] { FormNavi->ToolButtonUndo->OnMouseDown(FormNavi->ToolButtonUndo, mbLeft, {}, 1, 1); });
    EXPECT_TRUE(MainForm->SaveDocumentOf(child));
    // Had the press gone through, the added layer would be gone and the count would be 1. Its undo
    // step must also still be there, with the document counted as saved.
    EXPECT_EQ(child->Engine->layers.count, 2);
    EXPECT_TRUE(child->Undo.CanUndo());
    EXPECT_FALSE(child->Undo.IsChanged());
}

// A zoom by a right drag in the navigator redraws the brush control's
// picture at the new zoom once the drag ends.
TEST_F(NaviWindowTest, AZoomDragRedrawsTheBrushSizeAtTheNewZoom)
{
    ASSERT_NE(FormBrushControl, nullptr);
    TMDIChild* child = NewDocument(1000, 1000, kLayer32);
    WatchTick();
    CBrushInfo* brush = FormBrushControl->view.Brush();
    ASSERT_NE(brush, nullptr);
    brush->size = 20;
    child->SetZoom(1.0);
    FormBrushControl->Redraw();
    // Counts pixels that are not white, leaving out a margin of 2 on each side. The mask drops the
    // top byte, so only the colour is compared.
    const auto inked = [] {
        const CImageView& picture = FormBrushControl->view.preview;
        int n = 0;
        for (int y = 2; y < picture.height - 2; ++y)
            for (int x = 2; x < picture.width - 2; ++x) n += (picture.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    const int before = inked();
    // The pointer moves 100 pixels down and not sideways, so the zoom comes from the vertical
    // travel alone.
    FormNavi->FormMouseDown(FormNavi, mbRight, {}, 100, 100);
    FormNavi->FormMouseMove(FormNavi, {}, 100, 200);
    FormNavi->FormMouseUp(FormNavi, mbRight, {}, 100, 200);
    ASSERT_GT(child->View.info.zoom, 1.5);
    // Inked area grows with the square of the zoom: a filled round tip 20 pixels across covers
    // about 314 pixels, and at zoom 1.5 about 707, already more than twice as many.
    EXPECT_GT(inked(), 2 * before);
}

TEST_F(NaviWindowTest, RenderTimesTakeOnePanelUntilTheDragEnds)
{
    FormNavi->ShowRenderTime(10);  // no document: nothing
    EXPECT_FALSE(FormNavi->StatusBar->SimplePanel());
    NewDocument(300, 200, kLayer32);
    FormNavi->ShowRenderTime(10);
    EXPECT_TRUE(FormNavi->StatusBar->SimplePanel());
    // The readings fit the sum of the times so far divided by ten: 10 / 10 gives 1 ms and 1000
    // fps, then 20 / 10 gives 2 ms and 500 fps. The first readings are therefore lower than the
    // time passed in.
    EXPECT_EQ(FormNavi->StatusBar->SimpleText(), "1 [ms] / 1000 [fps] ");
    FormNavi->ShowRenderTime(10);
    EXPECT_EQ(FormNavi->StatusBar->SimpleText(), "2 [ms] / 500 [fps] ");
    FormNavi->ClearRenderTime();
    EXPECT_FALSE(FormNavi->StatusBar->SimplePanel());
}

TEST_F(NaviWindowTest, DirtyThumbnailIsRenderedOnlyAfterASecondOfQuiet)
{
    // Set up before the document is made, so that the times compared below come from this clock.
    CFakeTickClock clock(100000);
    TMDIChild* child = NewDocument(400, 400, kLayer32);
    WatchTick();
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    layer->image32.Fill(0xFF0000FF);
    layer->Update();
    child->Engine->InvalidateAll();
    // Starts the quiet period at the clock's present time, 100000.
    layer->changedTime = GetTickMs();
    // The limit is exclusive: at 101000 exactly 1000 ms have passed and the thumbnail stays dirty,
    // while at 101001 it is rendered.
    clock.Advance(1000);
    WatchTick();
    EXPECT_FALSE(child->Engine->dirty.IsEmpty());
    clock.Advance(1);
    WatchTick();
    EXPECT_TRUE(child->Engine->dirty.IsEmpty());
    const CImage32& thumb = *child->Engine->thumbnail;
    // Looks at the picture itself, since an empty dirty area alone would not show that the new
    // fill was drawn.
    EXPECT_EQ(thumb.GetPixel(thumb.width / 2, thumb.height / 2) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(NaviWindowTest, PlaceAndWindowMenuChoiceSurviveARestart)
{
    FormNavi->SetPlace(QRect(150, 160, 250, 220));
    MainForm->WindowNaviItem->Click();
    EXPECT_FALSE(FormNavi->Visible());
    // Opening the Window menu brings its check marks up to date, so this comes before Checked is
    // read.
    MainForm->WindowItemClick(MainForm);
    EXPECT_FALSE(MainForm->WindowNaviItem->Checked());
    Restart();
    EXPECT_FALSE(FormNavi->Visible());
    // The place is kept even though the window was hidden when the program closed.
    EXPECT_EQ(FormNavi->Place(), QRect(150, 160, 250, 220));
    MainForm->WindowNaviItem->Click();
    EXPECT_TRUE(FormNavi->Visible());
    MainForm->WindowItemClick(MainForm);
    EXPECT_TRUE(MainForm->WindowNaviItem->Checked());
    Restart();
    EXPECT_TRUE(FormNavi->Visible());
}

TEST_F(NaviWindowTest, HostileSettingsGiveTheDefaultPlace)
{
    const QRect fresh = FormNavi->Place();
    struct TCase {
        const char* what;
        const char* section;
    } cases[] = {
        {"not a number", R"(<NaviWindow><Left type="num" value="abc"/><Visible type="bool" value="false"/></NaviWindow>)"},
        {"off every monitor",
         R"(<NaviWindow><Left type="num" value="-90000"/><Visible type="bool" value="false"/></NaviWindow>)"},
        {"a size of no window",
         R"(<NaviWindow><Left type="num" value="10"/><Width type="num" value="-4"/></NaviWindow>)"},
    };
    for (const TCase& c : cases) {
        // The main form is not closed here as Restart does, since that would write the settings
        // file. The damaged one is put in place between destroying the forms and creating them,
        // when it is read.
        DestroyProgramForms();
        Write("config.xml", std::string("<?xml version=\"1.0\"?><Config>") + c.section + "</Config>");
        CreateProgramForms();
        // The first two cases also store Visible as false, yet the window must show: one bad value
        // discards the whole section, not just itself.
        EXPECT_TRUE(FormNavi->Visible()) << c.what;
        EXPECT_EQ(FormNavi->Place(), fresh) << c.what;
    }
}

}  // namespace
}  // namespace vorn
