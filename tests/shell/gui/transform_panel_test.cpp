// A free transform of the selected pixels from the Select menu through the
// document window's transform panel, and the snap choices made at the
// pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QPoint>

#include "commands/shape_select.h"
#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "foundation/numeric.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/menu_states.h"
#include "shell/timer_rules.h"
#include "shell/ui_text.h"
#include "support/failing_allocation.h"
#include "support/key_press.h"
#include "support/mouse_drag.h"
#include "support/tile_pixels.h"
#include "toolpanels/gui/navi_win.h"
#include "view/snap_settings.h"

namespace vorn {
namespace {

class TransformPanelTest : public ProgramFormsTest {
protected:
    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        MainForm->SetBounds(0, 0, 900, 700);
        MainForm->Show();
        QApplication::processEvents();
        MainForm->ToolState.category = kToolSelect;
    }
    // A 256 x 256 document with an opaque block at (100, 100, 40, 20).
    TMDIChild* NewDocument()
    {
        TMDIChild* child = ProgramFormsTest::NewDocument(256, 256, kLayer32);
        CMangaLayer& layer = *child->Engine->GetActiveLayer();
        for (int y = 100; y < 120; ++y)
            for (int x = 100; x < 140; ++x) layer.image32.SetPixel(x, y, 0xFF000000u | (x << 8) | y);
        layer.Update();
        QApplication::processEvents();
        MainForm->TimerWatchTimer(MainForm);
        return child;
    }
    // A left-button drag between two image points, through the window's own
    // mouse handlers.
    static void Drag(TMDIChild* child, double x0, double y0, double x1, double y1)
    {
        double wx0, wy0, wx1, wy1;
        child->View.ImageToScreen(x0, y0, wx0, wy0);
        child->View.ImageToScreen(x1, y1, wx1, wy1);
        const TShiftState none{}, left{ssLeft};
        child->FormMouseMove(nullptr, none, int(wx0), int(wy0));
        child->FormMouseDown(nullptr, mbLeft, left, int(wx0), int(wy0));
        child->FormMouseMove(nullptr, left, int(wx1), int(wy1));
        child->FormMouseUp(nullptr, mbLeft, none, int(wx1), int(wy1));
    }
    static void Begin(TMDIChild* child)
    {
        MainForm->SelectItem->Click();
        ASSERT_TRUE(MainForm->SelectTransformItem->Enabled());
        MainForm->SelectTransformItem->Click();
        ASSERT_TRUE(child->View.transforming);
    }
    // A move-tool drag of the selected part (110, 105, 20, 10) of the block
    // 20 pixels to the right, `underTheButton` running before the release.
    // The move is then the last step, and undoing every step gives back the
    // layer exactly.
    static void DragSelectedPixels(TMDIChild* child, const std::function<void()>& underTheButton)
    {
        const std::vector<TBpp32> before = Pixels(child->Engine->GetActiveLayer()->image32);
        const QPoint to = PressAndDragSelectedPixels(child);
        ASSERT_TRUE(child->View.moving);
        underTheButton();
        child->FormMouseUp(nullptr, mbLeft, TShiftState{}, to.x(), to.y());
        ASSERT_TRUE(child->Undo.CanUndo());
        EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Move Selected");
        while (child->Undo.CanUndo()) child->Undo.Execute(kDirectionUndo, *child->Engine);
        EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
    }
    // The drag above up to its release, which goes to the window point
    // returned.
    static QPoint PressAndDragSelectedPixels(TMDIChild* child)
    {
        EditSelectRect(child->Event, 110, 105, 20, 10, 20, 10, 0);
        MainForm->ToolState.category = kToolMove;
        double x0, y0, x1, y1;
        child->View.ImageToScreen(120, 110, x0, y0);
        child->View.ImageToScreen(140, 110, x1, y1);
        const TShiftState none{}, left{ssLeft};
        child->FormMouseMove(nullptr, none, int(x0), int(y0));
        child->FormMouseDown(nullptr, mbLeft, left, int(x0), int(y0));
        child->FormMouseMove(nullptr, left, int(x1), int(y1));
        return QPoint(int(x1), int(y1));
    }
    static void AnswerMessage(int answer)
    {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = answer;
        PushModalAnswer(a);
    }
};

TEST_F(TransformPanelTest, PanelTurnsCancelsExactlyAndAppliesAsOneUndoStep)
{
    TMDIChild* child = NewDocument();
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    const std::vector<TBpp32> before = Pixels(layer.image32);
    Begin(child);
    EXPECT_TRUE(child->PanelTransform->Visible());
    EXPECT_FALSE(child->BitBtnOk->Enabled());
    EXPECT_TRUE(child->CheckBoxFilter->Enabled());
    EXPECT_TRUE(child->CheckBoxFilter->Checked());
    MainForm->SelectItem->Click();
    EXPECT_EQ(MainForm->SelectTransformItem->Caption(), GetUIText(kTextTransformApply));
    EXPECT_FALSE(MainForm->SelectAllItem->Enabled());

    Drag(child, 120, 110, 130, 115);  // inside the frame: a move
    EXPECT_TRUE(child->BitBtnOk->Enabled());
    EXPECT_NE(child->View.transformX, 0);

    child->View.SetTransformAngle(DegToRad(30));
    child->SpeedButtonRight->click();
    EXPECT_NEAR(child->View.GetTransformAngle(), kPi / 2, 1e-9);
    child->View.SetTransformAngle(0);
    child->SpeedButtonLeft->click();
    EXPECT_NEAR(child->View.GetTransformAngle(), 3 * kPi / 2, 1e-9);

    child->BitBtnCancel->Click();
    EXPECT_FALSE(child->View.transforming);
    EXPECT_FALSE(child->PanelTransform->Visible());
    EXPECT_EQ(Pixels(layer.image32), before);
    EXPECT_FALSE(child->Undo.CanUndo());

    Begin(child);
    Drag(child, 120, 110, 130, 115);
    child->BitBtnOk->Click();
    EXPECT_FALSE(child->View.transforming);
    EXPECT_FALSE(child->PanelTransform->Visible());
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Layer Transform");
    EXPECT_EQ(layer.image32.GetPixel(110 + 10, 105 + 5), before[105 * 256 + 110]);
    EXPECT_EQ(layer.image32.GetPixel(100, 100), 0u);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
}

// The turn buttons turn the picture as the window shows it: the right one
// clockwise on the screen and the left one anticlockwise, in a plain view
// and in mirrored ones, turned or not.
TEST_F(TransformPanelTest, TurnButtonsTurnAsTheWindowShows)
{
    const struct {
        bool mirrored;
        double viewDegrees;
    } views[] = {{false, 0}, {true, 0}, {true, 90}};
    for (const auto& v : views) {
        TMDIChild* child = NewDocument();
        if (v.mirrored) MainForm->ViewMirrorItem->Click();
        child->View.info.SetRotation(DegToRad(v.viewDegrees));
        Begin(child);
        // The window direction from the frame's centre to the middle of its
        // right edge, as the pending transform places it.
        auto rightEdge = [&] {
            double cx, cy, wx, wy, ex, ey;
            child->View.GetTransformCentre(cx, cy);
            const double a = child->View.GetTransformAngle();
            child->View.ImageToScreen(cx, cy, wx, wy);
            child->View.ImageToScreen(cx + 20 * std::cos(a), cy + 20 * std::sin(a), ex, ey);
            return std::make_pair(ex - wx, ey - wy);
        };
        for (const bool right : {true, false}) {
            const auto [x0, y0] = rightEdge();
            (right ? child->SpeedButtonRight : child->SpeedButtonLeft)->click();
            const auto [x1, y1] = rightEdge();
            // Clockwise on a window whose y grows downward: the cross product
            // of the two directions is positive.
            const double cross = x0 * y1 - y0 * x1;
            EXPECT_NEAR(std::fabs(cross), 400, 1e-6) << "a quarter turn";
            EXPECT_EQ(cross > 0, right) << "mirrored " << v.mirrored << ", view " << v.viewDegrees << ", right "
                                        << right;
        }
        child->BitBtnCancel->Click();
        child->Close();
    }
}

// On a 1-bit layer the filtering box is greyed and the apply puts the ink
// down as the preview showed it: a block scaled to twice its size about its
// centre covers the whole doubled rectangle, its first row and column too.
TEST_F(TransformPanelTest, AOneBitLayerIsScaledUnfilteredAsItsPreviewShows)
{
    TMDIChild* child = ProgramFormsTest::NewDocument(256, 256, kLayer1);
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    for (int y = 100; y < 120; ++y)
        for (int x = 100; x < 140; ++x) layer.image1.SetPixel(x, y, 1);
    layer.Update();
    Begin(child);
    EXPECT_FALSE(child->CheckBoxFilter->Enabled());
    Drag(child, 100, 100, 80, 90);  // the top-left corner handle, twice as far from the centre
    ASSERT_DOUBLE_EQ(child->View.transformScaleX, 2);
    ASSERT_DOUBLE_EQ(child->View.transformScaleY, 2);
    child->BitBtnOk->Click();
    ASSERT_FALSE(child->View.transforming);
    int inked = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) inked += layer.image1.GetPixel(x, y);
    EXPECT_EQ(inked, 80 * 40);
    EXPECT_EQ(layer.image1.GetPixel(80, 90), 1);  // the doubled block's top-left pixel
    EXPECT_EQ(layer.image1.GetPixel(159, 129), 1);
}

// Without memory to lift the pixels the transform does not begin: the
// person is told, no panel shows and the layer stays as it was.
TEST_F(TransformPanelTest, ATransformWithoutMemoryToLiftSaysSoAndBeginsNothing)
{
    TMDIChild* child = NewDocument();
    const std::vector<TBpp32> before = Pixels(child->Engine->GetActiveLayer()->image32);
    MainForm->SelectItem->Click();
    ASSERT_TRUE(MainForm->SelectTransformItem->Enabled());
    AnswerMessage(kAnswerOk);
    {
        CFailingAllocation failing;
        MainForm->SelectTransformItem->Click();
    }
    EXPECT_EQ(PendingModalAnswers(), 0u);  // the message was shown
    EXPECT_FALSE(child->View.transforming);
    EXPECT_FALSE(child->PanelTransform->Visible());
    EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
    EXPECT_FALSE(child->Undo.CanUndo());
}

TEST_F(TransformPanelTest, PendingTransformQuestionAppliesDropsOrKeepsIt)
{
    TMDIChild* child = NewDocument();
    const std::vector<TBpp32> before = Pixels(child->Engine->GetActiveLayer()->image32);

    // Unchanged: dropped without a question.
    Begin(child);
    AnswerMessage(kAnswerYes);
    EXPECT_TRUE(MainForm->ConfirmPendingTransform());
    EXPECT_EQ(PendingModalAnswers(), 1u);
    ClearModalAnswers();
    EXPECT_FALSE(child->View.transforming);
    EXPECT_FALSE(child->PanelTransform->Visible());

    Begin(child);
    Drag(child, 120, 110, 130, 115);
    AnswerMessage(kAnswerCancel);
    EXPECT_FALSE(MainForm->ConfirmPendingTransform());
    EXPECT_TRUE(child->View.transforming);
    EXPECT_TRUE(child->PanelTransform->Visible());

    AnswerMessage(kAnswerNo);
    EXPECT_TRUE(MainForm->ConfirmPendingTransform());
    EXPECT_FALSE(child->View.transforming);
    EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
    EXPECT_FALSE(child->Undo.CanUndo());

    // Ctrl+T again with a pending transform asks the same question.
    Begin(child);
    Drag(child, 120, 110, 130, 115);
    AnswerMessage(kAnswerYes);
    MainForm->SelectTransformItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(child->View.transforming);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Layer Transform");
}

// A transform pending on a locked layer cannot be applied: a click on
// another layer's row, answered Yes, leaves it pending on its own layer, so
// that Cancel gives the lifted pixels back to the layer they came from.
TEST_F(TransformPanelTest, ARefusedApplyKeepsTheLayerUnderThePendingTransform)
{
    TMDIChild* child = NewDocument();
    CMangaEngine& document = *child->Engine;
    CMangaLayer* lifted = document.GetActiveLayer();
    const std::vector<TBpp32> before = Pixels(lifted->image32);
    FormLayer->Show();
    FormLayer->AddLayerItemClick(kLayer32);
    CMangaLayer* other = document.GetActiveLayer();
    ASSERT_NE(other, lifted);
    const std::vector<TBpp32> empty = Pixels(other->image32);
    document.SetActiveLayer(0);
    lifted->prop.locked = true;
    Begin(child);
    Drag(child, 120, 110, 130, 115);

    AnswerMessage(kAnswerYes);
    EXPECT_FALSE(MainForm->ConfirmPendingTransform());
    EXPECT_TRUE(child->View.transforming);
    AnswerMessage(kAnswerYes);
    const QPointF topRow(100, FormLayer->List.Top() + CMangaViewLayer::kRowHeight * 0.5);
    SendMouse(FormLayer->ClientWidget(), topRow, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    SendMouse(FormLayer->ClientWidget(), topRow, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(document.GetActiveLayer(), lifted);
    ASSERT_TRUE(child->View.transforming);

    child->BitBtnCancel->Click();
    EXPECT_EQ(Pixels(lifted->image32), before);
    EXPECT_EQ(Pixels(other->image32), empty);
}

// The Edit menu was last opened with an undo step to take: its shortcut
// must not undo under the lifted pixels, and works again once they are down.
TEST_F(TransformPanelTest, UndoShortcutWaitsForThePendingTransform)
{
    TMDIChild* child = NewDocument();
    MainForm->SelectAllItem->Click();
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditUndoItem->Enabled());
    Begin(child);
    PressKeyIn(MainForm, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(child->Engine->GetActiveSelection()->IsPresent());
    child->BitBtnCancel->Click();
    PressKeyIn(MainForm, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(child->Engine->GetActiveSelection()->IsPresent());
}

// The navigator's undo and redo buttons do not go through the Edit menu:
// they too wait until the lifted pixels are down, so that the step they
// would take is still there to take afterwards.
TEST_F(TransformPanelTest, NavigatorUndoWaitsForThePendingTransform)
{
    TMDIChild* child = NewDocument();
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    const std::vector<TBpp32> before = Pixels(layer.image32);
    child->Undo.PushLayerPixels32(layer.image32, NRECT(0, 0, 256, 256), 0, "Fill (Rect)");
    for (int x = 130; x < 160; ++x) layer.image32.SetPixel(x, 110, 0xFFFF0000u);
    layer.Update();
    const std::vector<TBpp32> filled = Pixels(layer.image32);
    child->Undo.PushResolution(child->Engine->dpi, 300, "Resolution");
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    ASSERT_TRUE(child->Undo.CanRedo());
    FormNavi->UpdateButtons();
    Begin(child);
    Drag(child, 120, 110, 130, 115);
    FormNavi->ToolButtonUndo->OnMouseDown(FormNavi->ToolButtonUndo, mbLeft, {}, 1, 1);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Rect)");
    FormNavi->ToolButtonRedo->OnMouseDown(FormNavi->ToolButtonRedo, mbLeft, {}, 1, 1);
    EXPECT_EQ(child->Engine->dpi, 600);
    child->BitBtnCancel->Click();
    EXPECT_EQ(Pixels(layer.image32), filled);
    FormNavi->ToolButtonUndo->OnMouseDown(FormNavi->ToolButtonUndo, mbLeft, {}, 1, 1);
    EXPECT_EQ(Pixels(layer.image32), before);
}

// Insert and Delete are polled past the Edit menu: under lifted pixels they
// record nothing, so that cancelling the transform gives back the layer
// exactly and leaves nothing to undo into the hole.
TEST_F(TransformPanelTest, FillAndClearKeysWaitForThePendingTransform)
{
    TMDIChild* child = NewDocument();
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    const std::vector<TBpp32> before = Pixels(layer.image32);
    EditSelectRect(child->Event, 110, 105, 20, 10, 20, 10, 0);
    Begin(child);
    Drag(child, 120, 110, 130, 115);
    for (void (TMainForm::*key)() : {&TMainForm::ClearShortcut, &TMainForm::FillShortcut}) {
        MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
        (MainForm->*key)();
    }
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Select (Rect)");
    child->BitBtnCancel->Click();
    EXPECT_EQ(Pixels(layer.image32), before);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_EQ(Pixels(layer.image32), before);
}

// The same keys in the middle of a move-tool drag of selected pixels: the
// pixels are lifted too, and the key's step would keep their hole.
TEST_F(TransformPanelTest, FillAndClearKeysWaitForADragOfSelectedPixels)
{
    DragSelectedPixels(NewDocument(), [] {
        for (void (TMainForm::*key)() : {&TMainForm::ClearShortcut, &TMainForm::FillShortcut}) {
            MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
            (MainForm->*key)();
        }
    });
}

// Menu shortcuts pressed in the middle of a move-tool drag wait for the
// release: cut would record the lifted pixels' hole, a transform would lift
// again over it, a paste would make another layer the one they are put
// down in. Undoing the move then gives back the layer exactly.
TEST_F(TransformPanelTest, MenuShortcutsWaitForADragOfSelectedPixels)
{
    TMDIChild* child = NewDocument();
    DragSelectedPixels(child, [child] {
        for (int key : {Qt::Key_V, Qt::Key_X, Qt::Key_A, Qt::Key_D, Qt::Key_T})
            PressKeyIn(MainForm, key, Qt::ControlModifier);
        EXPECT_FALSE(child->View.transforming);
        EXPECT_EQ(child->Engine->layers.count, 1);
        MainForm->FileItem->Click();
        EXPECT_FALSE(MainForm->FileSaveAsItem->Enabled()) << "the lifted pixels are not in the layer";
    });
}

// Closing the window (Ctrl+F4) in the middle of a move-tool drag of
// selected pixels: the question before closing must find them back in the
// layer, or Yes saves the document with their hole where they were.
TEST_F(TransformPanelTest, ClosingUnderADragOfSelectedPixelsAsksWithThemInPlace)
{
    TMDIChild* child = NewDocument();
    const std::vector<TBpp32> before = Pixels(child->Engine->GetActiveLayer()->image32);
    const QPoint to = PressAndDragSelectedPixels(child);
    ASSERT_TRUE(child->View.moving);
    std::vector<TBpp32> asked;
    TModalAnswer a;
    a.kind = TModalKind::MessageBox;
    a.result = kAnswerCancel;
    a.action = [&] { asked = Pixels(child->Engine->GetActiveLayer()->image32); };
    PushModalAnswer(a);
    bool canClose = true;
    child->FormCloseQuery(child, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(asked, before);
    EXPECT_FALSE(child->View.moving);
    // The release that follows the kept window records no move.
    child->FormMouseUp(nullptr, mbLeft, TShiftState{}, to.x(), to.y());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Select (Rect)");
    EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
}

// A right click under the left button of a drag of selected pixels starts
// nothing of its own: the lifted pixels are not lifted again from the hole
// they left, and the drag ends as one move at the left button's release.
TEST_F(TransformPanelTest, ASecondButtonUnderADragOfSelectedPixelsStartsNothing)
{
    TMDIChild* child = NewDocument();
    DragSelectedPixels(child, [child] {
        double x, y;  // back inside the selection, which has not moved yet
        child->View.ImageToScreen(125, 110, x, y);
        child->FormMouseMove(nullptr, TShiftState{ssLeft}, int(x), int(y));
        child->FormMouseDown(nullptr, mbRight, TShiftState{ssLeft | ssRight}, int(x), int(y));
        child->FormMouseUp(nullptr, mbRight, TShiftState{ssLeft}, int(x), int(y));
        EXPECT_TRUE(child->View.moving) << "the drag goes on under the left button";
    });
}

TEST_F(TransformPanelTest, SnapPopupsAndNumberKeysAtThePointer)
{
    TMDIChild* child = NewDocument();
    TSnapSettings& snap = *child->View.snap;
    MainForm->ToolState.category = kToolBrush;
    MainForm->ToolState.subBrush = 3;  // the eraser: a right click draws nothing where it stands
    snap.brushSnap = kBrushSnapRadial;
    const TShiftState none{};
    child->FormMouseMove(nullptr, none, 50, 60);
    child->FormMouseDown(nullptr, mbRight, none, 50, 60);
    child->FormMouseUp(nullptr, mbRight, none, 50, 60);
    QMenu* brush = child->PopupMenuBrush->Menu();
    EXPECT_TRUE(brush->isVisible());
    EXPECT_TRUE(child->ItemSnap[kBrushSnapRadial]->Checked());
    EXPECT_FALSE(child->ItemSnap[kBrushSnapOff]->Checked());
    EXPECT_TRUE(child->ItemSnapCenter->Enabled());
    EXPECT_FALSE(child->ItemSnapWay->Enabled());
    EXPECT_FALSE(child->PopupMenuShape->Menu()->isVisible());
    brush->hide();
    child->ItemSnapCenter->Click();
    EXPECT_EQ(snap.centerX, static_cast<int32_t>(child->Event.pressImageX));
    EXPECT_EQ(snap.centerY, static_cast<int32_t>(child->Event.pressImageY));

    // A right click that moved by a pixel opens nothing.
    child->FormMouseDown(nullptr, mbRight, TShiftState{ssRight}, 50, 60);
    child->FormMouseMove(nullptr, TShiftState{ssRight}, 51, 60);
    child->FormMouseUp(nullptr, mbRight, none, 51, 60);
    EXPECT_FALSE(brush->isVisible());

    uint16_t key = 0x33;
    child->FormKeyDown(nullptr, key, none);
    child->FormKeyUp(nullptr, key, none);
    EXPECT_EQ(snap.brushSnap, kBrushSnapRow);

    MainForm->ToolState.category = kToolSelect;
    MainForm->ToolState.subSelect = 0;
    child->FormMouseDown(nullptr, mbMiddle, none, 80, 80);
    child->FormMouseUp(nullptr, mbMiddle, none, 90, 80);
    QMenu* shape = child->PopupMenuShape->Menu();
    EXPECT_TRUE(shape->isVisible());
    shape->hide();
    child->ItemShape[kShapeSnapGrid]->Click();
    EXPECT_EQ(snap.shapeSnap, kShapeSnapGrid);
}

// A mode chosen on the document window, by a number key or its snap popup,
// shows at once in the snap window's status line and pick button, as one
// chosen in the snap window itself does.
TEST_F(TransformPanelTest, TheSnapWindowSpellsOutAModeChosenOnTheDocument)
{
    TMDIChild* child = NewDocument();
    child->View.snap->brushSnap = kBrushSnapRow;  // no pick: the button is off
    FormAlign->UpdateStatus();
    const struct {
        const char* way;
        std::function<void()> choose;
        const char* status;
        bool pickButton;
    } cases[] = {
        {"shape key 2",
         [child] {
             MainForm->ToolState.category = kToolSelect;
             uint16_t key = 0x32;
             child->FormKeyDown(nullptr, key, TShiftState{});
             child->FormKeyUp(nullptr, key, TShiftState{});
         },
         "ブラシ: 横方向 / 図形: グリッド", false},
        {"parallel popup item", [child] { child->ItemSnap[kBrushSnapParallel]->Click(); },
         "ブラシ: 平行線 / 図形: グリッド", true},
        // A pick started here holds the button off until it ends.
        {"direction popup item", [child] { child->ItemSnapWay->Click(); }, "ブラシ: 平行線 / 図形: グリッド", false},
    };
    for (const auto& c : cases) {
        c.choose();
        EXPECT_EQ(FormAlign->StatusBar->SimpleText(), c.status) << c.way;
        EXPECT_EQ(FormAlign->SpeedButtonBrush->Enabled(), c.pickButton) << c.way;
    }
}

}  // namespace
}  // namespace vorn
