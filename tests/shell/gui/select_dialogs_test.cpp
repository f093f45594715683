// The Select menu's width, border and display dialogs, and the numeric move
// and scale dialogs of the object commands.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/move_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/gui/select_mode_win.h"
#include "shell/gui/zoom_win.h"
#include "shell/ui_text.h"

namespace vorn {
namespace {

// Drives modal dialogs without a person: a test queues a scripted answer, clicks the menu item,
// and the answer's action works the open form before its result closes it. The effect is then read
// from the selection mask, the layer's pixels, the undo stack or the system settings. The answer
// must be queued before the click, because the click returns only after the dialog has closed. The
// move and scale forms are not opened at all; their fields are filled and their handlers called
// directly.
constexpr int kSide = 64;
// The selection every case starts from: a square of kSquare pixels at kCorner.
constexpr int kCorner = 16, kSquare = 16;

class SelectDialogsTest : public ProgramFormsTest {
public:
    // Set again by SetUp for each test; the helpers below dereference it unchecked.
    TMDIChild* child = nullptr;

    // Writes the selection straight into the mask, so no undo step is recorded and CanUndo()
    // starts out false, which the tests use to count steps. Mask, ants and state are set together
    // so that they describe the same square, pixels 16 to 31 on both axes.
    void SetUp() override
    {
        ProgramFormsTest::SetUp();
        child = NewDocument(kSide, kSide, kLayer32);
        // A fatal failure here leaves SetUp at once and keeps the test body from running, so the
        // null pointer is not used.
        ASSERT_NE(child, nullptr);
        CMangaSelect& selection = Selection();
        for (int y = kCorner; y < kCorner + kSquare; ++y)
            for (int x = kCorner; x < kCorner + kSquare; ++x) selection.mask.SetPixel(x, y, 255);
        selection.ants.Build(selection.mask);
        selection.state = kSelectShape;
    }
    CMangaSelect& Selection() { return *child->Engine->GetActiveSelection(); }
    uint8_t MaskAt(int x, int y) { return Selection().mask.GetPixel(x, y); }
    // An empty string stands for an empty undo stack, so the top record is read only when there is
    // one.
    std::string TopLabel() { return child->Undo.CanUndo() ? child->Undo.GetUndoRecord()->label : ""; }
    void Undo() { child->Undo.Execute(kDirectionUndo, *child->Engine); }
};

// Answers the next dialog of that name with a result after typing a width.
void AnswerWidth(const char* form, int result, const char* width, std::function<void()> check = nullptr)
{
    // The check runs first and the width is typed after it, so a check may leave its own text in
    // the field: the grow test's check types 1, yet the dialog closes with 2. The action captures
    // by value, but form and width are copied as pointers and must outlive the dialog, as string
    // literals do.
    TModalAnswer a;
    a.target = form;
    a.result = result;
    a.action = [=] {
        if (check) check();
        // A name other than FormSelectExtend leads to the border form's field.
        TEdit* edit = FormSelectExtend->Name == form ? FormSelectExtend->WidthRow.Edit
                                                      : FormSelectBorder->WidthRow.Edit;
        edit->Text = width;
    };
    PushModalAnswer(a);
}

TEST_F(SelectDialogsTest, GrowShrinkAndBlurAreOneStepEachAndCancelChangesNothing)
{
    // Each predicate samples both sides of the expected edge for a width of 2. Growing moves the
    // corner from 16 to 14, so (14, 14) is selected and x = 13 is not. Shrinking moves it to 18,
    // so (17, 17) is cleared and (18, 18) stays. The blur leaves partial values on both sides of x
    // = 16.
    const struct {
        TMenuItem* TMainForm::*item;
        uint8_t caption;
        const char* label;
        std::function<bool(SelectDialogsTest&)> changed;
    } cases[] = {
        {&TMainForm::SelectExtendItem, 75, "Select (Extend)",
         [](SelectDialogsTest& t) { return t.MaskAt(kCorner - 2, kCorner - 2) == 255 && t.MaskAt(kCorner - 3, kCorner) == 0; }},
        {&TMainForm::SelectShrinkItem, 76, "Select (Shrink)",
         [](SelectDialogsTest& t) { return t.MaskAt(kCorner + 1, kCorner + 1) == 0 && t.MaskAt(kCorner + 2, kCorner + 2) == 255; }},
        {&TMainForm::SelectGaussItem, 77, "Select (Gauss)",
         [](SelectDialogsTest& t) { return t.MaskAt(kCorner - 1, kCorner + 8) > 0 && t.MaskAt(kCorner, kCorner + 8) < 255; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clicking the parent menu brings the enabled state of its items up to date, so it comes
        // before the state is read.
        MainForm->SelectItem->Click();
        TMenuItem* item = MainForm->*c.item;
        ASSERT_TRUE(item->Enabled());
        // The cancelled 9 also prepares the next opening, whose label is expected to show that
        // width; it is typed again in each round because the accepted dialog ends on 2.
        AnswerWidth("FormSelectExtend", mrCancel, "9");
        item->Click();
        EXPECT_EQ(MaskAt(kCorner - 1, kCorner), 0);
        EXPECT_EQ(MaskAt(kCorner, kCorner), 255);
        EXPECT_FALSE(child->Undo.CanUndo());
        const uint8_t caption = c.caption;
        AnswerWidth("FormSelectExtend", mrOk, "2", [caption] {
            EXPECT_EQ(FormSelectExtend->Caption(), GetUIText(caption));
            // The dialog keeps the width of its last use, 9 pixels at 600 dpi.
            EXPECT_EQ(FormSelectExtend->WidthRow.LabelMm->Caption(), "( 0.38 mm )");
            FormSelectExtend->WidthRow.Edit->Text = "1";
            EXPECT_EQ(FormSelectExtend->WidthRow.LabelMm->Caption(), "( 0.04 mm )");
        });
        item->Click();
        // None left over proves that both dialogs really opened; otherwise a click that did
        // nothing could pass for a cancel.
        EXPECT_EQ(PendingModalAnswers(), 0u);
        EXPECT_EQ(TopLabel(), c.label);
        EXPECT_TRUE(c.changed(*this));
        Undo();
        // One undo empties the stack, so the command recorded exactly one step.
        EXPECT_FALSE(child->Undo.CanUndo());
        EXPECT_EQ(MaskAt(kCorner - 1, kCorner), 0);
    }
    // Without a selection the items are off.
    Selection().Clear();
    MainForm->SelectItem->Click();
    EXPECT_FALSE(MainForm->SelectExtendItem->Enabled());
    EXPECT_FALSE(MainForm->SelectBorderItem->Enabled());
    // The display settings need no selection, so this item stays on.
    EXPECT_TRUE(MainForm->SelectSettingItem->Enabled());
}

// A width typed beyond the arrows' range shows as the width taken, in the
// field as in the millimetres, and that width is the one used.
TEST_F(SelectDialogsTest, AWidthTypedBeyondTheRangeShowsTheWidthTaken)
{
    const struct {
        const char* typed;
        const char* shown;
        const char* mm;
    } cases[] = {{"250", "100", "( 4.23 mm )"}, {"0", "1", "( 0.04 mm )"}, {"-5", "1", "( 0.04 mm )"},
                 {"37", "37", "( 1.57 mm )"}};
    // The row belongs to the form, which exists while closed, so typing can be tested without
    // opening the dialog.
    const TSelectWidthRow& row = FormSelectExtend->WidthRow;
    // The millimetres are width * 25.4 / 600: 100 pixels give 4.23, 37 give 1.57 and 1 gives 0.04.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        row.Edit->Text = c.typed;
        EXPECT_EQ(row.Edit->Text(), c.shown);
        EXPECT_EQ(row.LabelMm->Caption(), c.mm);
    }
    // 250 typed is a grow by 100: the whole 64-pixel canvas.
    AnswerWidth("FormSelectExtend", mrOk, "250");
    MainForm->SelectItem->Click();
    MainForm->SelectExtendItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(row.Edit->Text(), "100");
    // Grown by 100, the square from 16 to 31 would reach from -84 to 131, so both opposite corners
    // of the canvas are covered.
    EXPECT_EQ(MaskAt(0, 0), 255);
    EXPECT_EQ(MaskAt(kSide - 1, kSide - 1), 255);
}

TEST_F(SelectDialogsTest, BorderPaintsTheForegroundInsideTheEdgeAndCancelChangesNothing)
{
    // Set before the dialog opens, so that the label must use the document's own resolution: 10 *
    // 25.4 / 350 is 0.73 mm, where 600 dpi would give 0.42.
    child->Engine->dpi = 350;
    MainForm->MangaControl->SetForeColor(0xFF000000);
    const CImageTile32& pixels = child->Engine->GetActiveLayer()->image32;
    MainForm->SelectItem->Click();
    ASSERT_TRUE(MainForm->SelectBorderItem->Enabled());
    AnswerWidth("FormSelectBorder", mrCancel, "3");
    MainForm->SelectBorderItem->Click();
    // The new layer is fully transparent, so 0 means unpainted.
    EXPECT_EQ(pixels.GetPixel(kCorner, kCorner), 0u);
    EXPECT_FALSE(child->Undo.CanUndo());
    AnswerWidth("FormSelectBorder", mrOk, "2", [] {
        EXPECT_EQ(FormSelectBorder->Caption(), GetUIText(kTextSelectionBorder));
        EXPECT_EQ(FormSelectBorder->ComboBox->ItemIndex(), 0);  // inside
        FormSelectBorder->WidthRow.Edit->Text = "10";
        EXPECT_EQ(FormSelectBorder->WidthRow.LabelMm->Caption(), "( 0.73 mm )");
    });
    MainForm->SelectBorderItem->Click();
    EXPECT_EQ(TopLabel(), "Fill (Border)");
    // An inside border of width 2 covers pixels 16 and 17 along the edge: (17, 17) is painted,
    // while (18, 18) further in and (15, 15) outside stay transparent.
    EXPECT_EQ(pixels.GetPixel(kCorner + 1, kCorner + 1), 0xFF000000u);
    EXPECT_EQ(pixels.GetPixel(kCorner + 2, kCorner + 2), 0u);
    EXPECT_EQ(pixels.GetPixel(kCorner - 1, kCorner - 1), 0u);
    Undo();
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_EQ(pixels.GetPixel(kCorner + 1, kCorner + 1), 0u);
}

// Drags the opacity slider's thumb to the client x of the form.
void DragOpacityTo(int x)
{
    TFormSelectMode& form = *FormSelectMode;
    const NRECT& bar = form.AlphaBar.Bounds;
    const int y = bar.y + bar.height / 2;
    // The press lands in the middle of the bar to take hold of the slider; only the move and the
    // release use x, which may lie beyond either end.
    form.OnMouseDown(&form, mbLeft, TShiftState{}, bar.x + bar.width / 2, y);
    form.OnMouseMove(&form, TShiftState{}, x, y);
    form.OnMouseUp(&form, mbLeft, TShiftState{}, x, y);
}

// Clicks the colour box and answers the colour chooser.
void PickColour(bool ok, uint32_t rgb)
{
    TModalAnswer chooser;
    chooser.kind = TModalKind::Color;
    chooser.result = ok ? 1 : 0;
    chooser.colour = rgb;
    // Queued before the press, because the chooser opens inside the mouse handler. This works
    // within another dialog's action too, where the outer answer has already been taken.
    PushModalAnswer(chooser);
    FormSelectMode->PaintBox->OnMouseDown(FormSelectMode->PaintBox, mbLeft, TShiftState{}, 4, 4);
}

TEST_F(SelectDialogsTest, DisplaySettingsHoldTheOpacityWithinItsLimitsAndCancelChangesNothing)
{
    CMangaSystem& system = MainForm->MangaSystem;
    // The label shows the slider's full range of 0 to 255, while the stored opacity is held to 16
    // to 240, so the two differ at both ends.
    const struct {
        bool right;
        uint8_t stored;
        const char* label;
    } drags[] = {{false, 16, "0"}, {true, 240, "255"}};
    for (const auto& d : drags) {
        TModalAnswer a;
        a.target = "FormSelectMode";
        a.result = mrOk;
        const bool right = d.right;
        const std::string label = d.label;
        a.action = [right, label] {
            const NRECT& bar = FormSelectMode->AlphaBar.Bounds;
            // Aims 40 pixels past the end of the bar, so the slider has to stop at its limit.
            DragOpacityTo(right ? bar.x + bar.width + 40 : bar.x - 40);
            EXPECT_EQ(FormSelectMode->LabelAlpha->Caption(), label);
            PickColour(true, 0x123456);
            PickColour(false, 0xABCDEF);  // a cancelled chooser keeps the colour
        };
        PushModalAnswer(a);
        MainForm->SelectSettingItem->Click();
        EXPECT_EQ(system.maskOpacity, d.stored);
        // The chooser's colour carries no alpha; it is stored as opaque.
        EXPECT_EQ(system.maskColor, 0xFF123456u);
    }
    // The dialog opens on the stored values; Cancel keeps them whatever it shows.
    system.maskOpacity = 96;
    TModalAnswer a;
    a.target = "FormSelectMode";
    a.result = mrCancel;
    a.action = [] {
        EXPECT_EQ(FormSelectMode->AlphaBar.GetValue(0), 96);
        EXPECT_EQ(FormSelectMode->LabelAlpha->Caption(), "96");
        DragOpacityTo(0);
        PickColour(true, 0x00FF00);
    };
    PushModalAnswer(a);
    MainForm->SelectSettingItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(system.maskOpacity, 96);
    // The colour is still the one the loop stored; the green picked before Cancel is dropped.
    EXPECT_EQ(system.maskColor, 0xFF123456u);
}

// Escape during a drag of the opacity closes the dialog before the button
// goes up: at the next opening the opacity stays under a pointer moved
// without a button.
TEST_F(SelectDialogsTest, ADragOfTheDisplayOpacityCutShortByEscapeEndsWithTheDialog)
{
    CMangaSystem& system = MainForm->MangaSystem;
    system.maskOpacity = 96;
    // Queues one answer and opens the dialog, returning once it has closed. The actions passed in
    // may therefore capture the test's locals by reference.
    const auto answer = [](int result, std::function<void()> action) {
        TModalAnswer a;
        a.target = "FormSelectMode";
        a.result = result;
        a.action = std::move(action);
        PushModalAnswer(a);
        MainForm->SelectSettingItem->Click();
    };
    // The same form object serves both openings, so a drag left unfinished in the first could live
    // on into the second.
    TFormSelectMode& form = *FormSelectMode;
    const NRECT bar = form.AlphaBar.Bounds;
    const int y = bar.y + bar.height / 2;
    // The missing OnMouseUp is the point of this step; mrCancel stands for Escape.
    answer(mrCancel, [&] {
        form.OnMouseDown(&form, mbLeft, TShiftState{}, bar.x + bar.width / 2, y);
        form.OnMouseMove(&form, TShiftState{}, bar.x + bar.width, y);
    });
    // OK stores what the slider holds: a drag still alive would follow the pointer to the left end
    // and store 16 instead of 96.
    answer(mrOk, [&] { form.OnMouseMove(&form, TShiftState{}, bar.x, y); });
    EXPECT_EQ(system.maskOpacity, 96);
}

TEST_F(SelectDialogsTest, MoveDistancesInUnitsAndScaleFieldsThatFollowEachOther)
{
    TFormMove& move = *FormMove;
    move.Dpi = 600;
    move.Size.SetSize(kUnitPixel, kUnitPixel, 0, 0, move.Dpi);
    move.ComboBoxX->ItemIndex = kUnitCm;
    // The handlers are called by hand, as a choice or a keystroke by the user would call them.
    move.ComboBoxX->OnSelect(move.ComboBoxX);
    move.EditX->Text = "1";
    uint16_t key = 0;
    move.EditX->OnKeyUp(move.EditX, key, TShiftState{});
    // One centimetre at 600 dpi is 600 / 2.54 = 236.22 pixels.
    EXPECT_NEAR(move.Size.ValueX, 236.22, 0.01);
    // The vertical unit is still pixels, so -12 is taken unconverted; negative distances are
    // allowed.
    move.EditY->Text = "-12";
    move.EditY->OnKeyUp(move.EditY, key, TShiftState{});
    move.EditY->Text = "abc";  // no number: the distance stays
    move.EditY->OnKeyUp(move.EditY, key, TShiftState{});
    EXPECT_EQ(move.Size.ValueY, -12);

    TFormZoom& zoom = *FormZoom;
    // The box starts ticked, which ties the two percentages together in both directions.
    EXPECT_TRUE(zoom.CheckBox->Checked());
    zoom.EditX->Text = "150";
    zoom.EditX->OnKeyUp(zoom.EditX, key, TShiftState{});
    EXPECT_EQ(zoom.EditY->Text(), "150");
    zoom.EditY->Text = "80";
    zoom.EditY->OnKeyUp(zoom.EditY, key, TShiftState{});
    EXPECT_EQ(zoom.EditX->Text(), "80");
    zoom.CheckBox->Checked = false;
    zoom.EditX->Text = "25";
    zoom.EditX->OnKeyUp(zoom.EditX, key, TShiftState{});
    // With the box cleared, 25 typed in X leaves Y at the 80 typed earlier.
    EXPECT_EQ(zoom.EditY->Text(), "80");
}

}  // namespace
}  // namespace vorn
