#include <gtest/gtest.h>

#include <string>

#include "platform/gui/form.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/size_edit.h"
#include "view/gui/system_pickers.h"

namespace vorn {
namespace {

// A size pair on a form with the four units listed.
class SizeEditTest : public ::testing::Test {
protected:
    SizeEditTest() : editX(&form), editY(&form), unitX(&form), unitY(&form)
    {
        for (TComboBox* c : {&unitX, &unitY})
            for (const char* u : {"pixel", "cm", "inch", "%"}) c->Items->Add(u);
        size.Attach(&editX, &unitX, &editY, &unitY);
    }
    void PickUnitX(int unit)
    {
        unitX.ItemIndex = unit;
        size.UnitXChanged(600);
    }
    void TypeX(const std::string& text)
    {
        editX.Text = text;
        size.EditXChanged(600);
    }
    std::string ShownX() { return editX.Text; }

    TForm form;
    TEdit editX, editY;
    TComboBox unitX, unitY;
    CSizeEdit size;
};

TEST_F(SizeEditTest, UnitsChangeTheTextNeverTheValue)
{
    EXPECT_EQ(static_cast<int>(unitX.ItemIndex), kUnitPixel);
    EXPECT_EQ(static_cast<int>(unitY.ItemIndex), kUnitPixel);
    EXPECT_EQ(size.ValueX, 512.0);
    size.SetValueX(1000, 600);
    PickUnitX(kUnitCm);
    EXPECT_EQ(ShownX(), "4.23");
    PickUnitX(kUnitInch);
    EXPECT_EQ(ShownX(), "1.67");
    PickUnitX(kUnitPixel);
    EXPECT_EQ(ShownX(), "1000");
    EXPECT_EQ(size.ValueX, 1000.0);

    editX.Text = "typed";
    PickUnitX(kUnitPixel);  // the unit shown already: the text stays
    EXPECT_EQ(ShownX(), "typed");
}

TEST_F(SizeEditTest, TypedTextIsTakenUnroundedOrIgnored)
{
    PickUnitX(kUnitCm);
    TypeX("21.0");
    EXPECT_NEAR(size.ValueX, 4960.629921259842, 1e-9);
    PickUnitX(kUnitPixel);
    EXPECT_EQ(ShownX(), "4960");
    for (const char* bad : {"", "abc", "5-", "1e999999", "nan", "inf", "-inf"}) {
        TypeX(bad);
        EXPECT_NEAR(size.ValueX, 4960.629921259842, 1e-9) << bad;
    }
    TypeX("-3000000000000");  // beyond any integer: still shown whole
    EXPECT_EQ(ShownX(), "-3000000000000");
    size.SetValueX(-3e12, 600);
    EXPECT_EQ(ShownX(), "-3000000000000");
}

// A key that changes no text (Ctrl let go after the shortcut that opened
// the dialog, an arrow, Tab into the edit) must not replace the value by
// the rounded figure shown: 2000 pixels shown as 3.33 inch would become
// 1998.
TEST_F(SizeEditTest, AKeyThatLeavesTheTextAsShownTakesNothing)
{
    size.SetValueX(2000, 600);
    PickUnitX(kUnitInch);
    EXPECT_EQ(ShownX(), "3.33");
    size.EditXChanged(600);
    EXPECT_EQ(size.ValueX, 2000.0);
    size.SetDpi(300);  // shown again: 6.67 inch
    size.EditXChanged(300);
    EXPECT_EQ(size.ValueX, 2000.0);

    // Typed text is taken, also when it comes back to the text shown.
    PickUnitX(kUnitPixel);
    PickUnitX(kUnitInch);
    TypeX("3.3");
    EXPECT_NEAR(size.ValueX, 1980.0, 1e-9);
    TypeX("3.33");
    EXPECT_NEAR(size.ValueX, 1998.0, 1e-9);
    TypeX("abc");
    TypeX("3.33");
    EXPECT_NEAR(size.ValueX, 1998.0, 1e-9);
    TypeX("4");
    EXPECT_NEAR(size.ValueX, 2400.0, 1e-9);
    // At another resolution the text is read again: the tool options' line
    // width typed as 4 inch follows the active document's resolution.
    size.EditXChanged(300);
    EXPECT_NEAR(size.ValueX, 1200.0, 1e-9);
}

TEST_F(SizeEditTest, SetSizeSetsTheReferenceOfPercent)
{
    size.SetSize(kUnitPixel, kUnitPixel, 300, 200, 600);
    EXPECT_EQ(std::string(editY.Text), "200");
    PickUnitX(kUnitPercent);
    EXPECT_EQ(ShownX(), "100.0");
    TypeX("50");
    EXPECT_EQ(size.ValueX, 150.0);
    size.SetDpi(300);  // percent shows two decimals after a value is set
    EXPECT_EQ(ShownX(), "50.00");

    CSizeEdit unattached;
    unattached.SetX(kUnitCm, 10, 600);  // nothing to show it in: no change
    EXPECT_EQ(unattached.ValueX, 512.0);
    EXPECT_EQ(unattached.FormatValue(100, 0, kUnitCm, true), "0.00");
    EXPECT_EQ(unattached.ToPixel(3, 0, kUnitInch, true), 0.0);
    EXPECT_EQ(unattached.FormatValue(100, 600, 9, true), "");
}

TEST(ScrollBarSetup, EnablesOnlyWhenTheItemsDoNotFit)
{
    TForm form;
    TScrollBar bar(&form, sbVertical);
    SetupScrollBar(&bar, 10, 50, 500);
    EXPECT_FALSE(bar.Enabled);
    EXPECT_EQ(static_cast<int>(bar.Position), 0);
    SetupScrollBar(&bar, 11, 50, 500);
    EXPECT_TRUE(bar.Enabled);
    EXPECT_EQ(static_cast<int>(bar.Max), 550);
    EXPECT_EQ(GetScrollBarPage(&bar), 501);
    EXPECT_EQ(static_cast<int>(bar.SmallChange), 16);
    EXPECT_EQ(static_cast<int>(bar.LargeChange), 50);
    SetScrollBarPosition(&bar, 400);
    EXPECT_EQ(static_cast<int>(bar.Position), 49);

    SetupImageScrollBar(&bar, 300, 1000);
    EXPECT_EQ(static_cast<int>(bar.Max), 1000);
    EXPECT_EQ(GetScrollBarPage(&bar), 300);
    EXPECT_EQ(static_cast<int>(bar.SmallChange), 16);
    EXPECT_EQ(static_cast<int>(bar.LargeChange), 32);
}

TEST(SystemPickers, ColourTravelsAsBlueGreenRedAndFolderEndsInADelimiter)
{
    TModalAnswer colour;
    colour.kind = TModalKind::Color;
    colour.result = 1;
    colour.colour = 0x123456;  // the dialog speaks red, green, blue
    PushModalAnswer(colour);
    uint32_t c = 0xFF000000;
    EXPECT_TRUE(ChooseColorDialog(nullptr, 0, c));
    EXPECT_EQ(c, 0x563412u);
    colour.result = 0;
    PushModalAnswer(colour);
    EXPECT_FALSE(ChooseColorDialog(nullptr, 0, c));
    EXPECT_EQ(c, 0x563412u);

    TModalAnswer folder;
    folder.kind = TModalKind::Folder;
    folder.result = 1;
    folder.paths = {"/home/u/絵"};
    PushModalAnswer(folder);
    EXPECT_EQ(BrowseForFolder(nullptr), "/home/u/絵/");
    folder.result = 0;
    PushModalAnswer(folder);
    EXPECT_EQ(BrowseForFolder(nullptr), "");
}

}  // namespace
}  // namespace vorn
