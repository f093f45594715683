// Edit > image size and Edit > image resolution, answered as a user would:
// typed fields, a click in the anchor box, the enlargement question.
#include <gtest/gtest.h>

#include <functional>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "foundation/engine_env.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/resize_win.h"
#include "program_forms_fixture.h"

namespace vorn {
namespace {

// The value of Anchor after a click in the lower right of the anchor box; that corner of the
// picture then stays in place.
constexpr int kBottomRight = 8;

// Drives the dialogs by script. Answers are queued first, and the menu click that follows opens
// the dialog, runs the queued action and returns with its result. Tests end by checking that
// PendingModalAnswers is 0: an answer left over means that an expected dialog or question never
// came up.
class CanvasSizeDialogsTest : public ProgramFormsTest {
protected:
    void TearDown() override
    {
        ProgramFormsTest::TearDown();
        GetEngineEnv().language = 0;  // a new start begins in Japanese
    }
    // A 32-bit document whose every pixel has its own colour.
    TMDIChild* NewDocument(int w, int h)
    {
        // Hides the fixture's own NewDocument, so the tests here need not name the layer type.
        TMDIChild* child = ProgramFormsTest::NewDocument(w, h, kLayer32);
        CMangaLayer& layer = *child->Engine->GetActiveLayer();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) layer.image32.SetPixel(x, y, Marker(x, y));
        return child;
    }
    // Puts x in bits 12 to 23 and y in the low 12 bits under an opaque alpha, so colours are
    // unique while both are below 4096. Marker(40, 40) is 0xFF028028.
    static TBpp32 Marker(int x, int y) { return 0xFF000000u | uint32_t(x) << 12 | uint32_t(y); }
    static TBpp32 At(TMDIChild* child, int x, int y)
    {
        return child->Engine->GetActiveLayer()->image32.GetPixel(x, y);
    }
    static std::string LastLabel(TMDIChild* child)
    {
        // Without an undo record the label is empty, so a comparison fails plainly instead of
        // reading through null.
        return child->Undo.GetUndoRecord() ? child->Undo.GetUndoRecord()->label : "";
    }
    // Answers the named dialog with `result` after `fill` typed into it.
    static void AnswerDialog(const char* form, int result, std::function<void()> fill)
    {
        // Only queues the answer. The action runs later, when the dialog is up, so it must not
        // refer to locals that are gone by then.
        TModalAnswer a;
        a.target = form;
        a.result = result;
        a.action = std::move(fill);
        PushModalAnswer(a);
    }
    static void AnswerMessageBox(int answer)
    {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = answer;
        PushModalAnswer(a);
    }
    // Types a size into a dialog's fields as keys would.
    static void TypeSize(TFormCanvasSize& form, const char* width, const char* height)
    {
        // Null leaves that side untouched. The text is set before the key-up call, because the
        // handler works from what the field holds at that moment.
        if (width) {
            form.EditWidth->Text = width;
            form.EditWidthKeyUp();
        }
        if (height) {
            form.EditHeight->Text = height;
            form.EditHeightKeyUp();
        }
    }
};

TEST_F(CanvasSizeDialogsTest, ImageSizeAtBottomRightAnchorAndUndo)
{
    // With no document open, both size items must be disabled. The menu is opened again further
    // down before the items are looked at, now with a document.
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditResizeItem->Enabled());
    EXPECT_FALSE(MainForm->EditResampleItem->Enabled());
    TMDIChild* child = NewDocument(100, 100);
    // The checks in here run during the click on EditResizeItem below, while the dialog is open.
    AnswerDialog("FormResize2", mrOk, [] {
        TFormResize2& form = *FormResize2;
        EXPECT_EQ(form.EditWidth->Text(), "100");
        EXPECT_EQ(form.ComboBoxX->ItemIndex(), 0);
        TypeSize(form, "60", "60");
        form.PaintBoxMouseDown(nullptr, mbLeft, TShiftState{}, 55, 50);
        EXPECT_EQ(form.Anchor, kBottomRight);
    });
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditResizeItem->Enabled());
    MainForm->EditResizeItem->Click();
    ASSERT_EQ(child->Engine->width, 60);
    ASSERT_EQ(child->Engine->height, 60);
    EXPECT_EQ(LastLabel(child), "Image (Resize)");
    EXPECT_TRUE(child->Engine->modified);
    // The leftmost 40 columns and the top 40 rows were cut away.
    EXPECT_EQ(At(child, 0, 0), Marker(40, 40));
    // The anchored corner keeps its pixel: column 59 of the new canvas is 59 + 40 = 99 of the old
    // one.
    EXPECT_EQ(At(child, 59, 59), Marker(99, 99));
    MainForm->EditItem->Click();
    MainForm->EditUndoItem->Click();
    ASSERT_EQ(child->Engine->width, 100);
    EXPECT_EQ(At(child, 0, 0), Marker(0, 0));
    EXPECT_EQ(At(child, 99, 99), Marker(99, 99));
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(CanvasSizeDialogsTest, ImageSizeKeepsTheDocumentsRatioAndCancelChangesNothing)
{
    TMDIChild* child = NewDocument(400, 300);
    AnswerDialog("FormResize2", mrCancel, [] {
        TFormResize2& form = *FormResize2;
        form.CheckBoxAspect->Checked = true;
        // The ratio is that of the 400 x 300 document: 800 wide gives 600 high, and 150 high gives
        // 200 wide.
        TypeSize(form, "800", nullptr);
        EXPECT_EQ(form.EditHeight->Text(), "600");
        TypeSize(form, nullptr, "150");
        EXPECT_EQ(form.EditWidth->Text(), "200");
        // A typo keeps the last good value.
        TypeSize(form, "2o0", nullptr);
        // The text has a letter o in it. The value stays at the 200 worked out from the height of
        // 150 just before.
        EXPECT_DOUBLE_EQ(form.SizeEdit.ValueX, 200.0);
        // The same form is opened again below, where the width alone is meant to change, so the
        // ratio is switched off again.
        form.CheckBoxAspect->Checked = false;
    });
    MainForm->EditResizeItem->Click();
    EXPECT_EQ(child->Engine->width, 400);
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_FALSE(child->Engine->modified);
    // A declined enlargement changes nothing either.
    AnswerDialog("FormResize2", mrOk, [] { TypeSize(*FormResize2, "800", nullptr); });
    // 800 x 300 has twice the pixels of the document, so OK leads to the question, which needs an
    // answer of its own.
    AnswerMessageBox(kAnswerCancel);
    MainForm->EditResizeItem->Click();
    EXPECT_EQ(child->Engine->width, 400);
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(CanvasSizeDialogsTest, TheSideKeptInRatioIsTheSizeApplied)
{
    // 301 x 203 to a width of 151: the height is 101.8 pixels, shown and
    // applied as 102.
    TMDIChild* child = NewDocument(301, 203);
    AnswerDialog("FormResample", mrOk, [] {
        TypeSize(*FormResample, "151", nullptr);
        EXPECT_EQ(FormResample->EditHeight->Text(), "102");
    });
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(child->Engine->width, 151);
    EXPECT_EQ(child->Engine->height, 102);
    AnswerDialog("FormResize2", mrOk, [] {
        FormResize2->CheckBoxAspect->Checked = true;
        // The document is 151 x 102 by now, so the width is 151 * 51 / 102 = 75.5, rounded up. The
        // canvas must get the 76 shown, not a width cut to 75.
        TypeSize(*FormResize2, nullptr, "51");
        EXPECT_EQ(FormResize2->EditWidth->Text(), "76");  // 75.5
        FormResize2->CheckBoxAspect->Checked = false;
    });
    MainForm->EditResizeItem->Click();
    EXPECT_EQ(child->Engine->width, 76);
    EXPECT_EQ(child->Engine->height, 51);
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(CanvasSizeDialogsTest, AKeyThatTypesNothingLeavesTheOtherSide)
{
    // 200 x 300 to a height of 100: the width is 66.7, kept as 67. An arrow
    // key in the width field afterwards must not work the height out again
    // from 67 (100.5, so 101).
    TMDIChild* child = NewDocument(200, 300);
    AnswerDialog("FormResample", mrOk, [] {
        TFormResample& form = *FormResample;
        TypeSize(form, nullptr, "100");
        ASSERT_EQ(form.EditWidth->Text(), "67");
        // A key-up without new text, as an arrow key gives: the field still holds 67.
        form.EditWidthKeyUp();
        EXPECT_EQ(form.EditHeight->Text(), "100");
    });
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(child->Engine->width, 67);
    EXPECT_EQ(child->Engine->height, 100);
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(CanvasSizeDialogsTest, ResolutionOnlyChangeRecordsDpiStep)
{
    TMDIChild* child = NewDocument(40, 30);
    AnswerDialog("FormResample", mrOk, [] {
        EXPECT_EQ(FormResample->EditDpi->Text(), "600");
        // These fields take digits; with the input method off, keys are not held in a composition
        // first.
        for (TEdit* edit : {FormResample->EditWidth, FormResample->EditHeight, FormResample->EditDpi})
            EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_EQ(FormResample->EditHeight->Text(), "30");
        // Only the resolution changes, so the step is recorded as "Image (dpi)" and not as the
        // "Image (Resolution)" of a scaled canvas.
        FormResample->EditDpi->Text = "350";
    });
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(LastLabel(child), "Image (dpi)");
    EXPECT_EQ(child->Engine->dpi, 350);
    EXPECT_EQ(child->Engine->width, 40);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_EQ(child->Engine->dpi, 600);
}

TEST_F(CanvasSizeDialogsTest, ResolutionThatIsNoPositiveNumberKeepsTheOldOne)
{
    TMDIChild* child = NewDocument(40, 30);
    child->Engine->dpi = 350;  // not the 600 a typo once fell back to
    // Every refused text goes through with OK, not Cancel, so it is the parsing that keeps 350.
    // The undo check in each round shows that no empty step is recorded.
    for (const char* typed : {"0", "-72", "abc", "", "600x"}) {
        AnswerDialog("FormResample", mrOk, [typed] { FormResample->EditDpi->Text = typed; });
        MainForm->EditResampleItem->Click();
        EXPECT_EQ(child->Engine->dpi, 350) << typed;
        EXPECT_FALSE(child->Undo.CanUndo()) << typed;
    }
    // OK without a change records nothing but marks the document modified.
    EXPECT_TRUE(child->Engine->modified);
    // With a new size, a refused resolution still keeps the old one.
    AnswerDialog("FormResample", mrOk, [] {
        // This dialog keeps the ratio without the box being ticked here: a width of 20 takes the
        // height from 30 to 15.
        TypeSize(*FormResample, "20", nullptr);
        FormResample->EditDpi->Text = "0";
    });
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(LastLabel(child), "Image (Resolution)");
    EXPECT_EQ(child->Engine->width, 20);
    EXPECT_EQ(child->Engine->height, 15);
    EXPECT_EQ(child->Engine->dpi, 350);
}

TEST_F(CanvasSizeDialogsTest, DeclinedEnlargementStillAppliesTheResolution)
{
    TMDIChild* child = NewDocument(1000, 1000);
    // Used for both rounds. The ratio is switched off because the height would otherwise follow
    // the width to 2000.
    const auto widen = [] {
        FormResample->CheckBoxAspect->Checked = false;
        TypeSize(*FormResample, "2000", nullptr);
        FormResample->EditDpi->Text = "300";
    };
    AnswerDialog("FormResample", mrOk, widen);
    AnswerMessageBox(kAnswerCancel);
    MainForm->EditResampleItem->Click();
    const TMessageBoxRecord& question = GetLastMessageBox();
    EXPECT_EQ(question.text, "拡大処理をしますが宜しいですか？\n\n2000 px * 1000 px");
    EXPECT_EQ(question.icon, kMbIconInformation);
    EXPECT_EQ(question.buttons, kMbOkCancel);
    // Declining the question refuses the scaling only; the new resolution is applied and gets its
    // own undo step. The image size dialog differs: there a declined enlargement changes nothing.
    EXPECT_EQ(LastLabel(child), "Image (dpi)");
    EXPECT_EQ(child->Engine->width, 1000);
    EXPECT_EQ(child->Engine->dpi, 300);
    // Accepted, the canvas is scaled.
    AnswerDialog("FormResample", mrOk, widen);
    // The document is still 1000 x 1000 after the first round, so the same input raises the
    // question again.
    AnswerMessageBox(kAnswerOk);
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(LastLabel(child), "Image (Resolution)");
    EXPECT_EQ(child->Engine->width, 2000);
    EXPECT_EQ(child->Engine->height, 1000);
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(CanvasSizeDialogsTest, EnglishCaptionsReachBothDialogs)
{
    // The two menu items need an open document, or the dialogs below would not come up.
    NewDocument(40, 30);
    MainForm->HelpEnglishItem->Click();
    EXPECT_EQ(FormResize2->LabelWidth->Caption(), "Width");
    EXPECT_EQ(FormResize2->LabelDatums->Caption(), "Datums");
    EXPECT_EQ(FormResample->LabelHeight->Caption(), "Height");
    EXPECT_EQ(FormResample->CheckBoxAspect->Caption(), "Fix aspect");
    // The window captions are read while each dialog is open. Cancel leaves the document alone, so
    // no enlargement question can follow.
    AnswerDialog("FormResize2", mrCancel, [] { EXPECT_EQ(FormResize2->Caption(), "Change Image Size"); });
    MainForm->EditResizeItem->Click();
    AnswerDialog("FormResample", mrCancel, [] { EXPECT_EQ(FormResample->Caption(), "Change Image Resolution"); });
    MainForm->EditResampleItem->Click();
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

}  // namespace
}  // namespace vorn
