/*
 * Drives two modal dialogs, one asking for a box and one for a gear, without a user. Each test
 * queues an answer whose action edits the fields while the form is open, then calls AskObjectBox
 * or AskGear, which shows the form and fills in the result. Sizes may be typed in other units but
 * come back in pixels, and a form is shown repeatedly to see what carries over.
 */
#include "layerpanels/gui/object_add_win.h"

#include <gtest/gtest.h>

#include "layerpanels/gui/object_add_polygon_win.h"
#include "platform/gui/page_control.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "support/no_key_edits.h"

namespace vorn {
namespace {

// Has to run before the Ask call it serves, because that call returns only once the queued answer
// has closed the form. The action runs in between, so it can capture the test's locals by
// reference.
void Answer(const std::string& form, int result, std::function<void()> action = {})
{
    TModalAnswer a;
    a.target = form;
    a.result = result;
    a.action = std::move(action);
    PushModalAnswer(a);
}

// Calls the key handler by hand after setting the text, so that the form reads the field as after
// a real key.
void Type(TFormObjectAdd& form, TEdit* edit, const char* text)
{
    edit->Text = text;
    form.EditKeyUp(edit);
}

TEST(AddObjectDialog, LengthsAreKeptInPixelsAcrossUnitsAndResolutions)
{
    TFormObjectAdd form;
    form.DoCreate();
    TObjectBox box;
    Answer("FormObjectAdd", mrOk, [&] {
        EXPECT_EQ(form.TabSheet->Caption(), "矩形");
        form.ComboBoxW->ItemIndex = kUnitCm;
        form.UnitSelect(form.ComboBoxW);
        // 2.54 cm is one inch, so at 600 dpi the width is 600 pixels; switching to inches then
        // shows 1.00 and leaves those pixels alone.
        Type(form, form.EditW, "2.54");
        form.ComboBoxW->ItemIndex = kUnitInch;
        form.UnitSelect(form.ComboBoxW);
        EXPECT_EQ(form.EditW->Text(), "1.00");
        Type(form, form.EditX, "12.7");
        Type(form, form.EditY, "-5.9");
        Type(form, form.EditH, "1e9");
    });
    ASSERT_TRUE(AskObjectBox(&form, "矩形", 600, box));
    EXPECT_EQ(box.width, 600);
    EXPECT_EQ(box.x, 12);  // truncated toward zero
    EXPECT_EQ(box.y, -5);
    EXPECT_EQ(box.height, 32760);  // held to the largest canvas

    // The same 600 pixels at 300 dpi, in cm; a text that is no number keeps
    // the width and says which field it was.
    Answer("FormObjectAdd", mrOk, [&] {
        form.ComboBoxW->ItemIndex = kUnitCm;
        form.UnitSelect(form.ComboBoxW);
        EXPECT_EQ(form.EditW->Text(), "5.08");
        // The comma makes this no number, so the 600 pixels stay.
        Type(form, form.EditW, "5,08");
        EXPECT_NE(form.StatusBar->SimpleText().find("幅"), std::string::npos);
    });
    ASSERT_TRUE(AskObjectBox(&form, "楕円", 300, box));
    EXPECT_EQ(box.width, 600);

    // The message about the width must be gone at the next opening.
    Answer("FormObjectAdd", mrCancel, [&] { EXPECT_EQ(form.StatusBar->SimpleText(), ""); });
    EXPECT_FALSE(AskObjectBox(&form, "枠", 300, box));
}

TEST(AddPolygonDialog, GearParametersAndPreview)
{
    TFormObjectAddPolygon form;
    form.DoCreate();
    TGearParams gear;
    Answer("FormObjectAddPolygon", mrOk, [&] {
        form.TrackBar->Position = 100;
        EXPECT_EQ(form.LabelPer->Caption(), "100%");
        form.EditNum->Text = "500";  // beyond the arrows' range
        form.ComboBox->ItemIndex = kUnitCm;
        form.ComboBox->OnSelect(nullptr);
        // The field is a diameter: 2.54 cm at 600 dpi is 600 pixels, hence the radius of 300
        // below.
        form.EditR->Text = "2.54";
        form.EditRKeyUp();
        // The preview is filled in the foreground colour about its centre.
        EXPECT_EQ(form.Preview.GetPixel(50, 50), 0xFF2040C0u);
        EXPECT_EQ(form.Preview.GetPixel(1, 1), 0xFFE8E8E8u);
    });
    ASSERT_TRUE(AskGear(&form, 600, 0xFF2040C0, false, gear));
    EXPECT_DOUBLE_EQ(gear.radius, 300);
    EXPECT_DOUBLE_EQ(gear.ratio, 1.0);
    EXPECT_EQ(gear.corners, 200);

    Answer("FormObjectAddPolygon", mrOk, [&] {
        // Too few corners for a polygon: 1 is raised to 3, just as 500 came down to 200 above.
        form.EditNum->Text = "1";
        form.EditR->Text = "round";
        form.EditRKeyUp();
        EXPECT_NE(form.StatusBar->SimpleText().find("直径"), std::string::npos);
    });
    ASSERT_TRUE(AskGear(&form, 600, 0xFF000000, true, gear));
    EXPECT_EQ(gear.corners, 3);
    EXPECT_DOUBLE_EQ(gear.radius, 300);
}

TEST(AddObjectDialogs, SizesPutInWithoutAKeyAreTaken)
{
    TFormObjectAdd box;
    box.DoCreate();
    TFormObjectAddPolygon gear;
    gear.DoCreate();
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        TObjectBox size;
        // The test calls no key handler here, unlike Type, yet the new text has to reach the
        // result.
        Answer("FormObjectAdd", mrOk, [&] { way.put(*box.EditW, "123"); });
        ASSERT_TRUE(AskObjectBox(&box, "矩形", 600, size));
        EXPECT_EQ(size.width, 123);
        TGearParams params;
        Answer("FormObjectAddPolygon", mrOk, [&] { way.put(*gear.EditR, "80"); });
        ASSERT_TRUE(AskGear(&gear, 600, 0xFF000000, false, params));
        EXPECT_DOUBLE_EQ(params.radius, 40);  // the field holds the diameter
    }
}

}  // namespace
}  // namespace vorn
