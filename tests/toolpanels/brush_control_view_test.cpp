#include <gtest/gtest.h>

#include "toolpanels/brush_control_view.h"

namespace vorn {
namespace {

// The view over the tool settings' own brush, drawn 206 x 64.
class BrushControlViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control.stroke.SetBrushInfo(&control.brush);
        view.Setup(nullptr, nullptr, nullptr, &control);
        view.Resize(206, 64);
    }
    CMangaControl control;
    CMangaBrushControlView view;
};

TEST_F(BrushControlViewTest, SizeBarKeepsTheBrushWithinItsRange)
{
    view.MouseDown(83, 10);  // the size bar's left end
    EXPECT_EQ(control.brush.size, 0.25);
    view.MouseMove(83 + 60, 10);
    EXPECT_DOUBLE_EQ(control.brush.size, 50.0);
    view.MouseMove(83 + 120 * 3, 10);  // past the right end the size goes on
    EXPECT_DOUBLE_EQ(control.brush.size, 300.0);
    view.MouseMove(83 + 120 * 9, 10);
    EXPECT_EQ(control.brush.size, 500.0);
    view.MouseUp();
    view.MouseMove(83, 10);  // no drag: nothing changes
    EXPECT_EQ(control.brush.size, 500.0);
    EXPECT_EQ(control.brush.R, 10.0);
}

TEST_F(BrushControlViewTest, MinimumAndOpacityBarsStopAtTheirEnds)
{
    view.MouseDown(83 + 60, 30);
    EXPECT_DOUBLE_EQ(control.brush.minR, 0.5);
    view.MouseMove(400, 30);
    EXPECT_EQ(control.brush.minR, 1.0);
    view.MouseUp();
    view.MouseDown(83 + 30, 50);
    view.MouseMove(-20, 50);
    EXPECT_EQ(control.brush.alpha, 0.0);
}

TEST_F(BrushControlViewTest, PreviewShowsBothDiscsAndTheHoverFrame)
{
    control.brush.size = 20;
    control.brush.minR = 0.5;
    view.Draw(1.0);
    EXPECT_EQ(view.view.GetPixel(32 + 7, 32), 0xFF808080u);  // outer disc, radius 10
    EXPECT_EQ(view.view.GetPixel(32 + 3, 32), 0xFF000000u);  // inner disc, radius 5
    EXPECT_EQ(view.view.GetPixel(32 + 14, 32), 0xFFFFFFFFu);
    // At zoom 8 the outer disc (radius 80) fills the preview.
    view.Draw(8.0);
    EXPECT_EQ(view.view.GetPixel(62, 2), 0xFF808080u);
    EXPECT_EQ(view.view.GetPixel(32 + 30, 32), 0xFF000000u);  // inner disc, radius 40
    view.Draw(1.0);
    EXPECT_EQ(view.view.GetPixel(1, 32), 0xFFFFFFFFu);
    view.MouseMove(10, 500);  // the column counts, whatever the y
    view.Draw(1.0);
    const TBpp32 framed = view.view.GetPixel(1, 32);
    EXPECT_EQ((framed >> 16) & 0xFF, 0xFFu);
    EXPECT_LT((framed >> 8) & 0xFF, 0xF0u);
    view.MouseMove(64, 10);
    view.Draw(1.0);
    EXPECT_EQ(view.view.GetPixel(1, 32), 0xFFFFFFFFu);
}

TEST(BrushControl, StatusTexts)
{
    CBrushInfo b;
    b.minR = 0.257;
    b.alpha = 0.999;
    EXPECT_EQ(BrushControlStatusText(kBarSize, b, 600, "直径"), "直径: 10.0 [pixel] / 0.42 [mm]");
    EXPECT_EQ(BrushControlStatusText(kBarSize, b, 0, "Diameter"), "Diameter: 10.0 [pixel]");
    EXPECT_EQ(BrushControlStatusText(kBarMinimum, b, 600, "Min width"), "Min width: 25 [%]");
    EXPECT_EQ(BrushControlStatusText(kBarOpacity, b, 600, "Alpha"), "Alpha: 99 [%]");
}

TEST(BrushControl, BarsEditTheBrushOfTheTool)
{
    CMangaControl control;
    TMangaToolState tool;
    EXPECT_EQ(BrushForTool(control, tool), control.GetBrushInfo());
    tool.subBrush = 3;
    EXPECT_EQ(BrushForTool(control, tool), &control.eraser);
    tool.subBrush = 2;
    EXPECT_EQ(BrushForTool(control, tool), &control.stamp);
    tool.subBrush = 1;  // the dot pen keeps the brush chosen before
    EXPECT_EQ(BrushForTool(control, tool), nullptr);
    tool.category = kToolSelect;
    tool.subBrush = 0;
    EXPECT_EQ(BrushForTool(control, tool), nullptr);
}

}  // namespace
}  // namespace vorn
