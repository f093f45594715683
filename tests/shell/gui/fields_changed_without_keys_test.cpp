// Number fields of the dialogs changed without a key of their own (see
// support/no_key_edits.h): the dialog takes such a text as it takes a typed one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/manga_engine.h"
#include "filters/gui/filter_mosaic_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/move_win.h"
#include "shell/gui/new_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/rot_win.h"
#include "shell/gui/zoom_win.h"
#include "shell/rotation_preview.h"
#include "support/no_key_edits.h"

namespace vorn {
namespace {

// A field of a dialog, the text put into it and what the dialog must make
// of that text.
struct TFieldCase {
    const char* name;
    // Called anew each time the case runs, so the table holds no field pointer of its own.
    std::function<TEdit*()> field;
    const char* text;
    // Runs right after the text is put in, under the trace that names the case and the way.
    std::function<void()> check;
};

class FieldsChangedWithoutKeysTest : public ProgramFormsTest {};

TEST_F(FieldsChangedWithoutKeysTest, DialogsTakeTheTextAsTyped)
{
    FormMove->Dpi = 600;
    // With the box ticked, each scale case reads the other field: 150 put into x must turn up in
    // y, and 70 put into y must turn up in x.
    FormZoom->CheckBox->Checked = true;
    const TFieldCase cases[] = {
        {"new canvas width", [] { return FormNew->EditWidth; }, "600",
         [] { EXPECT_EQ(FormNew->SizeEdit.ValueX, 600.0); }},
        {"new canvas height", [] { return FormNew->EditHeight; }, "700",
         [] { EXPECT_EQ(FormNew->SizeEdit.ValueY, 700.0); }},
        {"numeric move x", [] { return FormMove->EditX; }, "-25", [] { EXPECT_EQ(FormMove->Size.ValueX, -25.0); }},
        {"numeric move y", [] { return FormMove->EditY; }, "31", [] { EXPECT_EQ(FormMove->Size.ValueY, 31.0); }},
        {"scale x with keep-aspect", [] { return FormZoom->EditX; }, "150",
         [] { EXPECT_EQ(FormZoom->EditY->Text(), "150"); }},
        {"scale y with keep-aspect", [] { return FormZoom->EditY; }, "70",
         [] { EXPECT_EQ(FormZoom->EditX->Text(), "70"); }},
        {"rotation angle", [] { return FormRot->EditDeg; }, "90",
         [] {
             // The expected angle is worked out with the clock box as it stands, so the case holds
             // for either turning direction. A failed assertion here leaves only this check, and
             // the loop goes on.
             double expected = 0;
             ASSERT_TRUE(AngleFromDegreeText("90", FormRot->CheckBoxClock->Checked(), expected));
             EXPECT_EQ(FormRot->Angle, expected);
         }},
        {"mosaic width with equal sides", [] { return FormFilterMosaic->EditX; }, "7",
         [] { EXPECT_EQ(FormFilterMosaic->EditY->Text(), "7"); }},
    };
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        for (const TFieldCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " by " + way.name);
            TEdit& edit = *c.field();
            // No case puts in "3", so every way starts from a different text. Otherwise the second
            // way would find the field already holding the text left by the first.
            edit.Text = "3";
            way.put(edit, c.text);
            c.check();
        }
        // Clears the angle reached by this way, so that the next way cannot pass on a leftover
        // value.
        FormRot->Angle = 0;
    }
}

TEST_F(FieldsChangedWithoutKeysTest, NewCanvasMadeFromAPastedWidth)
{
    // The answer is set up before the click, because the dialog is modal and the edits have to run
    // while it is open.
    Answer("FormNew", mrOk, [] {
        TFormNew& form = *FormNew;
        form.EditWidth->selectAll();
        // The field passes through an empty text before the new width arrives.
        form.EditWidth->del();
        form.EditWidth->insert("600");
    });
    MainForm->FileNewItem->Click();
    TMDIChild* child = MainForm->ActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Engine->width, 600);
    // Only the width was edited, so the height is the one the dialog already held.
    EXPECT_EQ(child->Engine->height, 2000);
}

TEST_F(FieldsChangedWithoutKeysTest, ImageSizeFromAPastedWidthKeepsTheAspect)
{
    TMDIChild* child = NewDocument(100, 80, kLayer32);
    Answer("FormResize2", mrOk, [] {
        TFormResize2& form = *FormResize2;
        form.CheckBoxAspect->Checked = true;
        form.EditWidth->selectAll();
        // Inserting over the selection replaces it in one go, with no empty text between. The
        // height must follow before OK: 50 * 80 / 100 = 40.
        form.EditWidth->insert("50");
        EXPECT_EQ(form.EditHeight->Text(), "40");
    });
    MainForm->EditItem->Click();
    MainForm->EditResizeItem->Click();
    EXPECT_EQ(child->Engine->width, 50);
    EXPECT_EQ(child->Engine->height, 40);
}

}  // namespace
}  // namespace vorn
