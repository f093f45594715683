// The Edit, Select, Filter and View menu commands on a document window, as
// the menus run them.
#include <gtest/gtest.h>

#include "commands/canvas_commands.h"
#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "platform/app_folder.h"
#include "platform/file_status.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "platform/gui/page_control.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/grid_set_win.h"
#include "shell/gui/rot_win.h"
#include "document/undo_records.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "program_forms_fixture.h"
#include "shell/ui_text.h"
#include "support/key_press.h"
#include "view/manga_system.h"

namespace vorn {
namespace {

using MenuCommandsTest = ProgramFormsTest;

TEST_F(MenuCommandsTest, TurnRightAndUndoFromTheEditMenu)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_NE(child, nullptr);
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditRotateItem->Enabled());
    MainForm->EditRotateRightItem->Click();
    EXPECT_EQ(child->Engine->width, 200);
    EXPECT_EQ(child->Engine->height, 300);
    EXPECT_TRUE(child->Engine->modified);
    MainForm->EditItem->Click();
    MainForm->EditUndoItem->Click();
    EXPECT_EQ(child->Engine->width, 300);
    EXPECT_EQ(child->Engine->height, 200);
}

TEST_F(MenuCommandsTest, EditRotateNeedsADocument)
{
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditRotateItem->Enabled());
    MainForm->TurnImage(kTurnCommandRight);  // without a document: nothing
}

// The Select menu was last opened without a document: Ctrl+A still selects
// all of the document opened since.
TEST_F(MenuCommandsTest, SelectAllShortcutFollowsADocumentOpenedSinceTheMenu)
{
    MainForm->Show();
    MainForm->SelectItem->Click();
    ASSERT_FALSE(MainForm->SelectAllItem->Enabled());
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    PressKeyIn(MainForm, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(child->Engine->GetActiveSelection()->IsPresent());
}

// Ctrl+Alt+S saves the document under the name chosen in Save As.
TEST_F(MenuCommandsTest, SaveAsShortcutAsksForANameAndSaves)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    TModalAnswer save;
    save.kind = TModalKind::SaveFile;
    save.result = 1;
    save.paths = {dir + "pic.kep"};
    PushModalAnswer(save);
    PressKeyIn(MainForm, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(child->Engine->GetFilePath(), dir + "pic.kep");
    EXPECT_TRUE(PathExists(dir + "pic.kep"));
}

TEST_F(MenuCommandsTest, SelectionDisplayTogglesKeepOneDisplayOn)
{
    NewDocument(50, 50, kLayer32);
    MainForm->MangaSystem.selectionDisplay = kSelectionAnts;
    const int32_t expected[] = {kSelectionTint, kSelectionAntsAndTint, kSelectionTint};
    for (int32_t mode : expected) {
        MainForm->SelectItem->Click();
        MainForm->SelectAntsItem->Click();
        EXPECT_EQ(MainForm->MangaSystem.selectionDisplay, mode);
    }
    MainForm->SelectItem->Click();
    EXPECT_FALSE(MainForm->SelectAntsItem->Checked());
    EXPECT_TRUE(MainForm->SelectColorItem->Checked());
    EXPECT_EQ(MainForm->SelectTransformItem->Caption(), GetUIText(kTextTransformBegin));
    MainForm->SelectColorItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.selectionDisplay, kSelectionAnts);
}

TEST_F(MenuCommandsTest, ViewTogglesAndZoomPresets)
{
    TMDIChild* child = NewDocument(400, 300, kLayer32);
    const bool grid = MainForm->MangaSystem.grid.visible;
    MainForm->ViewItem->Click();
    EXPECT_EQ(MainForm->ViewGridItem->Checked(), grid);
    MainForm->ViewGridItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.grid.visible, !grid);
    const bool emphasis = MainForm->MangaSystem.emphasizeActiveLayer;
    MainForm->ViewEmphasisItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.emphasizeActiveLayer, !emphasis);
    MainForm->SetZoomPreset(1.0 / 3);
    EXPECT_DOUBLE_EQ(child->View.info.zoom, 1.0 / 3);
    MainForm->ViewMirrorItem->Click();
    EXPECT_EQ(child->View.info.flipX, -1.0);
    EXPECT_EQ(child->Engine->width, 400);  // the document is not turned
}

// The View menu shows the view's state: mirror checked for a mirrored view,
// the end of rotation only for a turned one; the zoom submenu starts with
// the actual size.
TEST_F(MenuCommandsTest, ViewMenuFollowsTheViewAndZoomStartsAtActualSize)
{
    TMDIChild* child = NewDocument(400, 300, kLayer32);
    MainForm->ViewItem->Click();
    EXPECT_FALSE(MainForm->ViewMirrorItem->Checked());
    EXPECT_FALSE(MainForm->ViewRotEndItem->Enabled());
    MainForm->ViewMirrorItem->Click();
    child->View.info.SetRotation(0.5);
    MainForm->ViewItem->Click();
    EXPECT_TRUE(MainForm->ViewMirrorItem->Checked());
    ASSERT_TRUE(MainForm->ViewRotEndItem->Enabled());
    MainForm->ViewRotEndItem->Click();
    EXPECT_EQ(child->View.info.angle, 0);

    TMenuItem* zoom = MainForm->ViewZoomItem;
    ASSERT_EQ(zoom->Count(), 10);
    const char* captions[] = {"100%", "12.5%", "25%", "33%", "50%", "66%", "100%", "150%", "200%", "300%"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(zoom->Items(i)->Caption(), captions[i]) << i;
    zoom->Items(4)->Click();
    EXPECT_DOUBLE_EQ(child->View.info.zoom, 0.5);
    zoom->Items(0)->Click();
    EXPECT_DOUBLE_EQ(child->View.info.zoom, 1.0);
}

// Undo, redo and the commands that turn, resize or crop the canvas or turn
// the layer wait while a mouse button is held over the document: the
// gesture's own step, recorded at the release, would take their change as
// its own, and undoing every step would leave the gesture's pixels.
TEST_F(MenuCommandsTest, UndoAndCanvasCommandsWaitForTheButtonToBeReleased)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    MainForm->SelectAllItem->Click();
    MainForm->EditRotateRightItem->Click();
    MainForm->EditRotateRightItem->Click();
    MainForm->EditUndoItem->Click();
    TMenuItem* const waiting[] = {MainForm->EditUndoItem,     MainForm->EditRedoItem,   MainForm->EditRotateItem,
                                  MainForm->EditResampleItem, MainForm->EditResizeItem, MainForm->EditRotateNItem,
                                  MainForm->EditSelectCutItem};
    for (const bool down : {false, true, false}) {
        child->Event.buttonDown = down;
        MainForm->EditItem->Click();
        for (TMenuItem* item : waiting) EXPECT_EQ(item->Enabled(), !down) << item->Caption() << " down " << down;
    }
    // The navigator's buttons, past the menu, wait too.
    child->Event.buttonDown = true;
    MainForm->EditUndoItemClick(nullptr);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Rotate (Right)");
    MainForm->EditRedoItemClick(nullptr);
    EXPECT_TRUE(child->Undo.CanRedo());
    child->Event.buttonDown = false;
    MainForm->EditUndoItemClick(nullptr);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Select (All)");
}

// A polygon whose corners are being clicked is a gesture under way too: its
// corners are canvas pixels, and a turn, resize or crop of the canvas
// meanwhile would leave them where the old canvas had them, so that the
// double click finished another polygon than the one clicked.
TEST_F(MenuCommandsTest, CanvasCommandsWaitForAPolygonBeingClicked)
{
    TMDIChild* child = NewDocument(120, 40, kLayer32);
    MainForm->SelectAllItem->Click();
    MainForm->ToolState.category = kToolSelect;
    MainForm->ToolState.subSelect = 2;  // polygon
    TMenuItem* const waiting[] = {MainForm->EditRotateItem, MainForm->EditResampleItem, MainForm->EditResizeItem,
                                  MainForm->EditRotateNItem, MainForm->EditSelectCutItem};
    for (const bool clicking : {false, true, false}) {
        child->Event.clickPoints.clear();
        if (clicking) child->Event.clickPoints = {{10, 5}, {100, 8}};
        MainForm->EditItem->Click();
        for (TMenuItem* item : waiting)
            EXPECT_EQ(item->Enabled(), !clicking) << item->Caption() << " clicking " << clicking;
    }
    // Chosen as a person can: through the Edit menu and its turn submenu.
    child->Event.clickPoints = {{10, 5}, {100, 8}};
    MainForm->EditRotateRightItem->RunShortCut();
    EXPECT_EQ(child->Engine->width, 120);
    child->Event.clickPoints.clear();
    MainForm->EditRotateRightItem->RunShortCut();
    EXPECT_EQ(child->Engine->width, 40);
}

// File > tablet settings > initialise reopens the reader (F8) and says so
// with the number of the new context; not in the middle of a stroke.
TEST_F(MenuCommandsTest, TabletInitialiseReopensTheReaderAndSaysSo)
{
    TMenuItem* init = MainForm->FileTabletInitItem;
    ASSERT_EQ(MainForm->FileTabletItem->Items(0), init);
    EXPECT_EQ(init->Caption(), "タブレットの初期化(&I)");
    EXPECT_EQ(init->ShortCut(), kVkF1 + 7);
    MainForm->Tablet.contextOpen = true;
    const uint32_t before = MainForm->Tablet.context;
    init->Click();
    const std::string said = GetUIText(kTextTabletInitialized) + std::string(" (#") + std::to_string(before + 1) + ")";
    EXPECT_EQ(MainForm->StatusBar->Panels(0)->Text(), said);

    TMDIChild* child = NewDocument(64, 64, kLayer32);
    child->Event.stroke.stroking = true;
    MainForm->StatusBar->Panels(0)->Text = "";
    init->Click();
    EXPECT_EQ(MainForm->Tablet.context, before + 1);
    EXPECT_EQ(MainForm->StatusBar->Panels(0)->Text(), "");
    child->Event.stroke.stroking = false;
}

// Answers the grid dialog with OK after typing into its pixel page.
void AnswerGridDialog(const char* width, const char* height, const char* emphasis)
{
    TModalAnswer a;
    a.target = "FormGridSet";
    a.result = mrOk;
    a.action = [=] {
        FormGridSet->PageControl->ActivePageIndex = 0;
        FormGridSet->EditWidthPixel->Text = width;
        FormGridSet->EditHeightPixel->Text = height;
        FormGridSet->EditZoom->Text = emphasis;
    };
    PushModalAnswer(a);
}

TEST_F(MenuCommandsTest, GridDialogClampsAndANonNumberCancelsEverything)
{
    TGridSettings& grid = MainForm->MangaSystem.grid;
    AnswerGridDialog("3", "5000", "16");
    MainForm->ViewGridSetItem->Click();
    EXPECT_EQ(grid.pixelX, 5);
    EXPECT_EQ(grid.pixelY, 1000);
    EXPECT_EQ(grid.emphasisInterval, 16);
    EXPECT_EQ(grid.unit, kGridPixels);
    AnswerGridDialog("40", "abc", "32");
    MainForm->ViewGridSetItem->Click();
    EXPECT_EQ(grid.pixelX, 5);
    EXPECT_EQ(grid.emphasisInterval, 16);
    // The dialog shows the stored values next time; Reset on the cm page
    // leaves the pixel page alone.
    TModalAnswer a;
    a.target = "FormGridSet";
    a.result = mrCancel;
    a.action = [] {
        EXPECT_EQ(FormGridSet->EditWidthPixel->Text(), "5");
        EXPECT_EQ(FormGridSet->EditWidthCm->Text(), "1.00");
        FormGridSet->ButtonResetCm->Click();
        EXPECT_EQ(FormGridSet->EditHeightCm->Text(), "1.0");
        EXPECT_EQ(FormGridSet->EditHeightPixel->Text(), "1000");
    };
    PushModalAnswer(a);
    MainForm->ViewGridSetItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(MenuCommandsTest, LayerRotationByTypedNinetyClockwise)
{
    TMDIChild* child = NewDocument(64, 32, kLayer1);
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    for (int x = 0; x < 64; ++x) layer.image1.SetPixel(x, 16, 1);
    TModalAnswer a;
    a.target = "FormRot";
    a.result = mrOk;
    a.action = [] {
        FormRot->EditDeg->Text = "90";
        FormRot->ReadAngle();
        // The drag rule shows the same angle for a quarter turn clockwise.
        TFormRot probe;
        probe.CheckBoxClock->Checked = true;
        TShiftState left;
        left.bits = ssLeft;
        probe.PaintBoxMouseMove(nullptr, TShiftState{}, 250, 150);
        probe.PaintBoxMouseMove(nullptr, left, 150, 250);
        EXPECT_EQ(probe.EditDeg->Text(), "90.0");
    };
    PushModalAnswer(a);
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditRotateNItem->Enabled());
    MainForm->EditRotateNItem->Click();
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Layer (Rotate)");
    const CMangaLayer& turned = *child->Engine->GetActiveLayer();
    EXPECT_EQ(turned.image1.GetPixel(32 - turned.prop.ofsx, 2 - turned.prop.ofsy), 1);
    // Cancel changes nothing.
    a.result = mrCancel;
    PushModalAnswer(a);
    MainForm->EditRotateNItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_FALSE(child->Undo.CanUndo());
}

TEST_F(MenuCommandsTest, SelectAllClearAndCropFromTheMenus)
{
    TMDIChild* child = NewDocument(80, 60, kLayer32);
    MainForm->SelectItem->Click();
    EXPECT_TRUE(MainForm->SelectAllItem->Enabled());
    EXPECT_FALSE(MainForm->SelectClearItem->Enabled());
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditSelectCutItem->Enabled());
    MainForm->SelectAllItem->Click();
    const CMangaSelect& selection = *child->Engine->GetActiveSelection();
    EXPECT_TRUE(selection.IsPresent());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Select (All)");
    MainForm->SelectItem->Click();
    EXPECT_TRUE(MainForm->SelectClearItem->Enabled());
    EXPECT_FALSE(MainForm->SelectRectItem->Enabled());  // already the whole canvas
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditSelectCutItem->Enabled());
    MainForm->EditSelectCutItem->Click();
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Image (Trim)");
    EXPECT_EQ(child->Engine->width, 80);
    EXPECT_TRUE(MainForm->MangaSystem.antsEnabled);
    MainForm->SelectClearItem->Click();
    EXPECT_FALSE(child->Engine->GetActiveSelection()->IsPresent());
}

}  // namespace
}  // namespace vorn
