#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "platform/gui/std_controls.h"
#include "toolpanels/color_text.h"
#include "toolpanels/gui/color_win.h"

namespace vorn {
namespace {

// A colour window over its own tool settings, with a stroke switch and a
// count of the colour-change calls.
class ColorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.host.toolSettings = [this] { return &tool; };
        form.host.strokeInProgress = [this] { return stroking; };
        form.host.colourChanged = [this] { ++changes; };
        form.host.config = [this] { return &config; };
        form.DoCreate();
    }
    std::string Label(TLabel* label) const { return label->Caption; }
    void Click(int x, int y)
    {
        form.FormMouseDown(&form, mbLeft, TShiftState{ssLeft}, x, y);
        form.FormMouseUp(&form, mbLeft, TShiftState{}, x, y);
    }

    CMangaControl tool;
    CConfigFile config;
    bool stroking = false;
    int changes = 0;
    TFormColor form;
};

TEST_F(ColorWindowTest, LabelsAndCopyShowTheForegroundColour)
{
    EXPECT_EQ(FormatColorHex(0x00FF8000), "FF8000");  // alpha left out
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
    EXPECT_EQ(tool.GetForeColor(), 0xFF000000u);
    // A right press moves the mark but picks nothing.
    form.FormMouseDown(&form, mbRight, TShiftState{ssRight}, TFormColor::kFieldLeft, TFormColor::kFieldTop);
    EXPECT_EQ(tool.GetForeColor(), 0xFF000000u);
}

TEST_F(ColorWindowTest, PlacementFallsBackWhenStoredPlaceIsUnusable)
{
    form.Left = 40;
    form.Top = 50;
    form.SavePlacement();
    int32_t left = 0;
    ASSERT_TRUE(config.GetNum("ColorWindow", "Left", left));

    CConfigFile offScreen;
    offScreen.SetNum("ColorWindow", "Left", -50000);
    offScreen.SetNum("ColorWindow", "Top", -50000);
    TFormColor other;
    other.host.config = [&] { return &offScreen; };
    other.host.navigatorPlace = [] { return QRect(500, 30, 100, 100); };
    other.DoCreate();
    EXPECT_EQ(other.Bounds().right(), 499);
    EXPECT_EQ(other.Bounds().top(), 30);
    EXPECT_TRUE(other.wantVisible);
}

}  // namespace
}  // namespace vorn
