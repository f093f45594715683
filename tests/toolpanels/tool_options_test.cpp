/*
 * Checks by table which option panel and which shape options a tool gets, and how a fill
 * percentage becomes an alpha value. The answer depends on category and sub tool together: the
 * same sub tool number means different things in different categories, such as 3 for the line
 * under kToolFill and the lasso under kToolSelect.
 */
#include <gtest/gtest.h>

#include "brush/brush_tool.h"
#include "toolpanels/tool_options.h"

namespace vorn {
namespace {

TMangaToolState Tool(uint8_t category, uint8_t sub)
{
    TMangaToolState tools;
    // SetSubTool is not told the category, so the category goes in first.
    tools.category = category;
    tools.SetSubTool(sub);
    return tools;
}

TEST(ToolOptions, EachToolShowsItsPanel)
{
    struct TCase {
        uint8_t category, sub;
        TToolPanel panel;
    } cases[] = {
        {kToolBrush, kSubBrush, kPanelBrush},   {kToolBrush, kSubDotBrush, kPanelDot},
        {kToolBrush, kSubStamp, kPanelStamp},   {kToolBrush, kSubEraser, kPanelErase},
        {kToolFill, 0, kPanelFill},             {kToolFill, 4, kPanelFill},
        {kToolFill, 5, kPanelBucket},           {kToolGradient, 0, kPanelGrad},
        {kToolGradient, 1, kPanelNone},         {kToolObject, 3, kPanelPath},
        {kToolSelect, 3, kPanelSelect},         {kToolSelect, 4, kPanelWand},
        {kToolSelect, 5, kPanelNone},           {kToolMove, 1, kPanelNone},
        {kToolView, 0, kPanelNone},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChooseToolPanel(Tool(c.category, c.sub)), c.panel) << int(c.category) << "/" << int(c.sub);
}

TEST(ToolOptions, ShapeOptionsFollowTheSubTool)
{
    struct TCase {
        uint8_t category, sub;
        bool applies, lineWidth, rounding, aspectCenter, oddEven;
    } cases[] = {
        {kToolFill, 0, true, false, true, true, false},     // rectangle
        {kToolFill, 1, true, false, false, true, false},    // ellipse
        {kToolFill, 2, true, false, true, false, true},     // polygon
        {kToolFill, 3, true, true, false, false, false},    // line
        {kToolFill, 4, true, true, false, false, false},    // frame
        {kToolSelect, 0, true, false, true, true, false},   // rectangle
        {kToolSelect, 3, true, false, false, false, true},  // lasso
        {kToolBrush, 0, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        const TShapeOptionEnables e = ShapeOptionEnables(Tool(c.category, c.sub));
        // Both arrays keep the same order, so the number in a failure message names the flag: #0
        // is applies, #4 is oddEven. Category and sub tool are cast to int because a uint8_t would
        // print as a character.
        const bool got[] = {e.applies, e.lineWidth, e.rounding, e.aspectCenter, e.oddEven};
        const bool want[] = {c.applies, c.lineWidth, c.rounding, c.aspectCenter, c.oddEven};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], want[i]) << int(c.category) << "/" << int(c.sub) << " #" << i;
    }
}

TEST(ToolOptions, PercentToFillAlphaRoundsHalfAway)
{
    // The alpha is percent * 255 / 100, rounded; cutting off the fraction would give 127 for 50
    // and 2 for 1.
    EXPECT_EQ(FillAlphaFromPercent(100), 255);
    EXPECT_EQ(FillAlphaFromPercent(50), 128);  // 127.5
    EXPECT_EQ(FillAlphaFromPercent(1), 3);     // 2.55
    EXPECT_EQ(FillAlphaFromPercent(0), 0);
}

}  // namespace
}  // namespace vorn
