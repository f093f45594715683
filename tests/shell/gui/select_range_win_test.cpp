// The colour-range window and Select > make rectangular.
#include "shell/gui/select_range_win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "commands/canvas_commands.h"
#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "platform/gui/cursors.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "platform/gui/tool_cursors.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/select_to_rect.h"
#include "support/tile_pixels.h"
#include "view/view_change.h"

namespace vorn {
namespace {

// A canvas twice as wide as high: red on the left half, blue on the right.
constexpr int kWidth = 64, kHeight = 32;
constexpr TBpp32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
constexpr int kLeftX = 10, kRightX = 50, kRowY = 10;

class SelectRangeWindowTest : public ProgramFormsTest {
public:
    TMDIChild* child = nullptr;

    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        ReleaseAllKeys();
        child = NewDocument(kWidth, kHeight, kLayer32);
        ASSERT_NE(child, nullptr);
        CImageTile32& pixels = child->Engine->GetActiveLayer()->image32;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.SetPixel(x, y, x < kWidth / 2 ? kRed : kBlue);
        child->Engine->ClearCompositeCache();
    }
    void TearDown() override
    {
        ReleaseAllKeys();
        ProgramFormsTest::TearDown();
    }
    TFormSelectRange& Form() { return *FormSelectRange; }
    // The client point of the window over the middle of a canvas pixel.
    int ClientX(int canvasX) { return Form().PaintBox->Left() + Form().Layout.x + int((canvasX + 0.5) * Form().Layout.scaleX); }
    int ClientY(int canvasY) { return Form().PaintBox->Top() + Form().Layout.y + int((canvasY + 0.5) * Form().Layout.scaleY); }
    void ClickAt(int canvasX, int canvasY, int key = 0)
    {
        if (key) SetKeyDown(key, true);
        Form().OnMouseDown(&Form(), mbLeft, TShiftState{}, ClientX(canvasX), ClientY(canvasY));
        if (key) SetKeyDown(key, false);
    }
    void MoveTo(int x, int y) { Form().OnMouseMove(&Form(), TShiftState{}, x, y); }
    uint8_t RangeAt(int x, int y) { return child->Engine->rangeMask.GetPixel(x, y); }
    uint8_t ThumbnailAt(int canvasX) { return Form().Thumbnail.GetPixel(int((canvasX + 0.5) * Form().Layout.scaleX), 1); }
    TBpp32 PreviewAt(int canvasX)
    {
        return Form().Preview.GetPixel(Form().Layout.x + int((canvasX + 0.5) * Form().Layout.scaleX), Form().Layout.y + 1);
    }
    CMangaSelect& Selection() { return *child->Engine->GetActiveSelection(); }
    std::string TopLabel() { return child->Undo.CanUndo() ? child->Undo.GetUndoRecord()->label : ""; }
};

TEST_F(SelectRangeWindowTest, TheRefreshBitOpensItAndClicksStartAddAndRemoveColours)
{
    ASSERT_FALSE(Form().Visible());
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ASSERT_TRUE(Form().Visible());
    // Fitted and centred; nothing is marked before the first pick.
    EXPECT_EQ(Form().Layout.width, 240);
    EXPECT_EQ(Form().Layout.height, 120);
    EXPECT_EQ(Form().Layout.y, 60);
    EXPECT_EQ(Form().Thumbnail.width, 240);
    EXPECT_EQ(ThumbnailAt(kLeftX), 0);
    EXPECT_EQ(PreviewAt(kLeftX), 0xFF000000u);
    EXPECT_EQ(Form().Preview.GetPixel(0, 0), 0xFFFFFFFFu);  // the checkerboard around it
    EXPECT_EQ(Form().Preview.GetPixel(4, 0), 0xFFE0E0E0u);

    const struct {
        int x;
        int key;
        bool left, right;
    } clicks[] = {
        {kLeftX, 0, true, false},            // a new range
        {kRightX, kVkShift, true, true},     // Shift adds
        {kRightX, 0, false, true},           // no key starts again
        {kRightX, kVkControl, false, false}, // Ctrl removes
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << " key " << c.key);
        ClickAt(c.x, kRowY, c.key);
        EXPECT_EQ(RangeAt(kLeftX, kRowY), c.left ? 255 : 0);
        EXPECT_EQ(RangeAt(kRightX, kRowY), c.right ? 255 : 0);
        EXPECT_EQ(ThumbnailAt(kLeftX), c.left ? 255 : 0);
        EXPECT_EQ(ThumbnailAt(kRightX), c.right ? 255 : 0);
        // Marked pixels show white tinted red, the others black.
        const TBpp32 shown = PreviewAt(c.x);
        if (c.key == kVkControl) {
            EXPECT_EQ(shown, 0xFF000000u);
        } else {
            EXPECT_GE(RedOf(shown), 250);
            EXPECT_GT(GreenOf(shown), 200);
            EXPECT_LT(GreenOf(shown), 240);
            EXPECT_EQ(GreenOf(shown), BlueOf(shown));
        }
    }
    // Picks record no undo step.
    EXPECT_FALSE(child->Undo.CanUndo());
}

// The label and the status bar hand their presses on to the window as the
// window system does; a press on them is no pick, which without a key would
// throw away the colours gathered so far.
TEST_F(SelectRangeWindowTest, PressesOnTheLabelAndTheStatusBarPickNothing)
{
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    const auto press = [](QWidget* widget, QPoint at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    };
    for (TControl* control : {static_cast<TControl*>(Form().Label1), static_cast<TControl*>(Form().StatusBar)}) {
        press(control->Widget(), QPoint(2, 2));
        EXPECT_EQ(RangeAt(kLeftX, kRowY), 255) << control->Widget()->metaObject()->className();
    }
    // A press on the window itself still picks.
    press(Form().InputWidget(), QPoint(ClientX(kRightX), ClientY(kRowY)));
    EXPECT_EQ(RangeAt(kLeftX, kRowY), 0);
    EXPECT_EQ(RangeAt(kRightX, kRowY), 255);
}

TEST_F(SelectRangeWindowTest, TheTimerHandsTheToleranceToTheToolSettings)
{
    EXPECT_EQ(Form().UpDownRange->Position(), 8);
    Form().UpDownRange->Position = 255;
    Form().Timer->OnTimer(Form().Timer);
    EXPECT_EQ(MainForm->MangaControl->rangeTolerance, 255);
    // Red and blue now lie within the tolerance of each other.
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    EXPECT_EQ(RangeAt(kRightX, kRowY), 255);
}

TEST_F(SelectRangeWindowTest, PointerShowsTheCanvasColourAndTheCursorFollowsTheKeys)
{
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    TFormSelectRange& form = Form();
    MoveTo(ClientX(kLeftX), ClientY(kRowY));
    EXPECT_EQ(form.StatusBar->SimpleText(), "RGB ( 255, 0, 0 )");
    EXPECT_EQ(form.Cursor(), ToolCursorIndex("SELECTRANGE"));
    MoveTo(ClientX(kRightX), ClientY(kRowY));
    EXPECT_EQ(form.StatusBar->SimpleText(), "RGB ( 0, 0, 255 )");
    // Keys held while a button has the focus still reach the window.
    uint16_t key = kVkShift;
    SetKeyDown(kVkShift, true);
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(form.BitBtn1, &shift);
    EXPECT_EQ(form.Cursor(), ToolCursorIndex("SELECTRANGEPLUS"));
    SetKeyDown(kVkControl, true);  // Ctrl wins
    form.OnKeyDown(&form, key, TShiftState{});
    EXPECT_EQ(form.Cursor(), ToolCursorIndex("SELECTRANGEMINUS"));
    ReleaseAllKeys();
    form.OnKeyUp(&form, key, TShiftState{});
    EXPECT_EQ(form.Cursor(), ToolCursorIndex("SELECTRANGE"));
    // Over the preview above the thumbnail: off the canvas, which reads white.
    MoveTo(form.PaintBox->Left() + 120, form.PaintBox->Top() + 10);
    EXPECT_EQ(form.StatusBar->SimpleText(), "RGB ( 255, 255, 255 )");
    EXPECT_EQ(form.Cursor(), ToolCursorIndex("SELECTRANGE"));
    MoveTo(form.PaintBox->Left() + form.PaintBox->Width() + 2, form.PaintBox->Top() + 10);
    EXPECT_EQ(form.Cursor(), crDefault);
}

TEST_F(SelectRangeWindowTest, OkMakesTheRangeTheSelectionInOneStepAndCancelOnlyHides)
{
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    Form().BitBtn2->Click();
    EXPECT_FALSE(Form().Visible());
    EXPECT_FALSE(Selection().IsPresent());
    EXPECT_EQ(RangeAt(kLeftX, kRowY), 255);  // the range stays with the document

    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    EXPECT_EQ(ThumbnailAt(kLeftX), 255);
    // While another edit runs, clicks and OK do nothing.
    SetEngineBusy(true);
    ClickAt(kRightX, kRowY);
    Form().BitBtn1->Click();
    SetEngineBusy(false);
    EXPECT_TRUE(Form().Visible());
    EXPECT_EQ(RangeAt(kRightX, kRowY), 0);
    EXPECT_FALSE(child->Undo.CanUndo());
    Form().BitBtn1->Click();
    EXPECT_FALSE(Form().Visible());
    EXPECT_EQ(TopLabel(), "Select (Range)");
    EXPECT_EQ(Selection().mask.GetPixel(kLeftX, kRowY), 255);
    EXPECT_EQ(Selection().mask.GetPixel(kRightX, kRowY), 0);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_FALSE(Selection().IsPresent());
    EXPECT_FALSE(child->Undo.CanUndo());
}

// A canvas change clears the document's range: left open, the window shows
// the cleared range on the turned canvas, so that its clicks map onto the
// canvas as it now is and OK offers no colours that are gone.
TEST_F(SelectRangeWindowTest, ACanvasTurnShowsTheClearedRangeOnTheTurnedCanvas)
{
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    ASSERT_EQ(ThumbnailAt(kLeftX), 255);
    MainForm->TurnImage(kTurnCommandRight);
    ASSERT_EQ(child->Engine->width, kHeight);
    EXPECT_EQ(Form().Layout.width, 120);
    EXPECT_EQ(Form().Layout.height, 240);
    EXPECT_EQ(Form().Thumbnail.GetPixel(60, 60), 0);
    EXPECT_EQ(PreviewAt(kLeftX), 0xFF000000u);
}

// OK with a transform pending settles it first: applied afterwards, it
// would erase through the new selection instead of the lifted one.
TEST_F(SelectRangeWindowTest, OkSettlesAPendingTransformFirst)
{
    const std::vector<TBpp32> before = Pixels(child->Engine->GetActiveLayer()->image32);
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    MainForm->SelectAllItem->Click();
    MainForm->BeginSelectTransform();
    child->View.transformX = 4;
    TModalAnswer no;
    no.kind = TModalKind::MessageBox;
    no.result = kAnswerNo;
    PushModalAnswer(no);
    Form().BitBtn1->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(child->View.transforming);
    EXPECT_EQ(Pixels(child->Engine->GetActiveLayer()->image32), before);
    EXPECT_EQ(TopLabel(), "Select (Range)");
}

// Left open while another document becomes active, the window shows that
// document's range, which its clicks and OK act on, and none once the last
// document has closed.
TEST_F(SelectRangeWindowTest, ItShowsTheRangeOfTheDocumentThatBecomesActive)
{
    MainForm->UpdateWindows(RefreshForView(kViewColorRange));
    ClickAt(kLeftX, kRowY);
    ASSERT_EQ(ThumbnailAt(kLeftX), 255);
    const TRangeThumbnailLayout wide = Form().Layout;

    TMDIChild* other = NewDocument(kHeight, kWidth, kLayer32);
    ASSERT_NE(other, nullptr);
    MainForm->TimerWatchTimer(MainForm);
    const TRangeThumbnailLayout tall = Form().Layout;
    EXPECT_LT(tall.width, tall.height);
    EXPECT_EQ(Form().Thumbnail.GetPixel(1, 1), 0) << "the other document has no range yet";

    other->Close();
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_EQ(Form().Layout.width, wide.width);
    EXPECT_EQ(ThumbnailAt(kLeftX), 255);

    child->Close();
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);
    EXPECT_EQ(Form().Layout.width, 0);
}

TEST_F(ProgramFormsTest, TheColourRangeWindowWithoutADocumentChangesNothingAndStaysOpen)
{
    FormSelectRange->Show();
    TFormSelectRange& form = *FormSelectRange;
    form.OnPaint(&form);
    EXPECT_EQ(form.Layout.width, 0);
    const int x = form.PaintBox->Left() + 120, y = form.PaintBox->Top() + 120;
    form.OnMouseMove(&form, TShiftState{}, x, y);
    form.OnMouseDown(&form, mbLeft, TShiftState{}, x, y);
    EXPECT_EQ(form.StatusBar->SimpleText(), "");
    form.BitBtn1->Click();
    EXPECT_TRUE(form.Visible());
}

TEST_F(SelectRangeWindowTest, MakeRectangularSelectsTheBoundsAndRepaintsTheDocumentWindow)
{
    CMangaSelect& selection = Selection();
    selection.mask.SetPixel(4, 4, 255);
    selection.mask.SetPixel(40, 20, 255);
    selection.ants.Build(selection.mask);
    selection.state = kSelectShape;
    MainForm->SetBounds(0, 0, 600, 400);
    MainForm->Show();
    QApplication::processEvents();
    CWindowSurface& view = *child->PaintBoxView->Surface();
    ASSERT_NE(view.Bits(), nullptr);
    constexpr uint32_t kStale = 0xFF123456;
    view.Fill(kStale);
    SelectToRect();
    EXPECT_EQ(TopLabel(), "Select (to Rect)");
    EXPECT_EQ(selection.mask.GetPixel(20, 12), 255);
    EXPECT_EQ(selection.mask.GetPixel(41, 12), 0);
    EXPECT_NE(view.Bits()[0], kStale);
    // The menu item runs the same command.
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_EQ(selection.mask.GetPixel(20, 12), 0);
    MainForm->SelectItem->Click();
    ASSERT_TRUE(MainForm->SelectRectItem->Enabled());
    MainForm->SelectRectItem->Click();
    EXPECT_EQ(TopLabel(), "Select (to Rect)");
    EXPECT_EQ(selection.mask.GetPixel(20, 12), 255);
}

}  // namespace
}  // namespace vorn
