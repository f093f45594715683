/*
 * Drives the colour window through its own mouse handlers and reads the outcome back from the tool
 * settings, the labels, the clipboard and the picker's mark. The fixture's references alias
 * members of the fake host and of the document, so a test changes the program state directly and
 * the form meets it on its next call. A colour set on the tool behind the form's back is followed
 * by SyncFromToolColor before the labels are read. The placement test goes through the host's
 * settings store instead, with a second form reading what was put there.
 */
#include "toolpanels/gui/color_win.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "brush/manga_control.h"
#include "fake_tool_window_host.h"
#include "foundation/config_file.h"
#include "platform/gui/std_controls.h"
#include "support/strip_mark.h"
#include "toolpanels/color_text.h"
#include "view/manga_event.h"

namespace vorn {
namespace {

// A colour window over the host's tool settings, with an active document
// whose stroke can be switched on, and a count of the colour-change calls.
class ColorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.controller = &document;
        form.DoCreate();
    }
    std::string Label(TLabel* label) const { return label->Caption; }
    void Click(int x, int y)
    {
        form.FormMouseDown(&form, mbLeft, TShiftState{ssLeft}, x, y);
        form.FormMouseUp(&form, mbLeft, TShiftState{}, x, y);
    }

    // The order of these members matters: the references below bind to parts of host and document,
    // and form, declared last, is destroyed first, while both still exist.
    CFakeToolWindowHost host;
    CMangaControl& tool = host.control;
    CConfigFile& config = host.config;
    CMangaEvent document;
    bool& stroking = document.stroke.stroking;
    const int& changes = host.colourChanges;
    TFormColor form;
};

TEST_F(ColorWindowTest, LabelsAndCopyShowTheForegroundColour)
{
    EXPECT_EQ(FormatColorHex(0x00FF8000), "FF8000");  // alpha left out
    // The labels give each channel in decimal (0x0A is 10) and the whole in hex after a #, while
    // the copied text has no #.
    tool.SetForeColor(0xFF0A0B0C);
    form.SyncFromToolColor();
    EXPECT_EQ(Label(form.LabelR), "R : 10");
    EXPECT_EQ(Label(form.LabelG), "G : 11");
    EXPECT_EQ(Label(form.LabelB), "B : 12");
    EXPECT_EQ(Label(form.LabelRGB), "#0A0B0C");
    form.CopyItemClick(&form);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "0A0B0C");
    EXPECT_GE(changes, 1);
}

TEST_F(ColorWindowTest, SwatchPressSwapsUnlessAStrokeRuns)
{
    tool.SetForeColor(0xFFFF0000);
    tool.backColor = 0xFF00FF00;
    // Red must stay in front through both the swatch press and the reset while this flag is set.
    stroking = true;
    Click(TFormColor::kSwatchLeft + 5, TFormColor::kSwatchTop + 5);
    EXPECT_EQ(tool.GetForeColor(), 0xFFFF0000u);
    form.ResetColors();
    EXPECT_EQ(tool.GetForeColor(), 0xFFFF0000u);

    stroking = false;
    Click(TFormColor::kSwatchLeft + 5, TFormColor::kSwatchTop + 5);
    EXPECT_EQ(tool.GetForeColor(), 0xFF00FF00u);
    EXPECT_EQ(tool.GetBackColor(), 0xFFFF0000u);
    // The mark followed the new foreground to the field's top-right pixel,
    // the nearest to pure green.
    EXPECT_EQ(form.picker.MarkX[0], TFormColor::kFieldSize - 1);
    EXPECT_LE(form.picker.MarkY[0], 1);

    form.ResetColors();
    EXPECT_EQ(tool.GetForeColor(), 0xFF000000u);
    EXPECT_EQ(tool.GetBackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Label(form.LabelRGB), "#000000");
}

TEST_F(ColorWindowTest, FieldPressPicksAndStripKeepsBlackAtTheBottomLeft)
{
    // Top-left of the field is white whatever the hue.
    Click(TFormColor::kFieldLeft, TFormColor::kFieldTop);
    EXPECT_EQ(tool.GetForeColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Label(form.LabelRGB), "#FFFFFF");

    form.ResetColors();  // mark at the black corner
    Click(TFormColor::kStripLeft + 5, TFormColor::kFieldTop + 40);
    // Black is the same for every hue, so a new hue from the strip leaves the colour alone.
    EXPECT_EQ(tool.GetForeColor(), 0xFF000000u);
    // A right press moves the mark but picks nothing.
    form.FormMouseDown(&form, mbRight, TShiftState{ssRight}, TFormColor::kFieldLeft, TFormColor::kFieldTop);
    // A pick there would have given white, as the left press above did.
    EXPECT_EQ(tool.GetForeColor(), 0xFF000000u);
}

TEST_F(ColorWindowTest, StripMarkIsCentredOnThePressedRow)
{
    Click(TFormColor::kStripLeft + 5, TFormColor::kFieldTop + 40);
    // The row counts from the field's top, hence 40 without kFieldTop.
    ExpectStripMarkCentredOn(form.picker, 40);
}

TEST_F(ColorWindowTest, PlacementFallsBackWhenStoredPlaceIsUnusable)
{
    form.Left = 40;
    form.Top = 50;
    form.SavePlacement();
    int32_t left = 0;
    ASSERT_TRUE(config.GetNum("ColorWindow", "Left", left));

    config.SetNum("ColorWindow", "Left", -50000);
    config.SetNum("ColorWindow", "Top", -50000);
    host.neighbours[IToolWindowHost::kNavigatorWindow] = NRECT(500, 30, 100, 100);
    // The fixture's form was created before these values were stored, so a new one has to read
    // them. It lands left of the navigator with tops aligned: its last column is 499, just before
    // 500.
    TFormColor other;
    other.DoCreate();
    EXPECT_EQ(other.Bounds().right(), 499);
    EXPECT_EQ(other.Bounds().top(), 30);
    EXPECT_TRUE(other.wantVisible);
}

}  // namespace
}  // namespace vorn
