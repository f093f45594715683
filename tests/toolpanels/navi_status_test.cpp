/*
 * Checks two kinds of status text: the redraw time averaged over eight samples, and the undo and
 * redo labels around a single drag.
 */
#include <gtest/gtest.h>

#include "toolpanels/navi_status.h"
#include "view/controller_fixture.h"

namespace vorn {
namespace {

TEST(RenderTimes, MeanOfTheLastEightRedraws)
{
    CRenderTimes times;
    // Samples not yet taken count as zero: the third call gives 30 / 8 = 3, and the rate comes
    // from that truncated mean, 1000 / 3 = 333.
    const char* expected[] = {"1 [ms] / 1000 [fps] ", "2 [ms] / 500 [fps] ", "3 [ms] / 333 [fps] ",
                              "5 [ms] / 200 [fps] ",  "6 [ms] / 166 [fps] ", "7 [ms] / 142 [fps] ",
                              "8 [ms] / 125 [fps] ",  "10 [ms] / 100 [fps] ", "10 [ms] / 100 [fps] "};
    for (const char* text : expected) EXPECT_EQ(times.Add(10), text);
}

TEST(RenderTimes, MeanOfZeroShowsNothing)
{
    CRenderTimes times;
    // 7 / 8 truncates to 0, which has no frame rate; the next call gives 16 / 8 = 2.
    EXPECT_EQ(times.Add(7), "");
    EXPECT_EQ(times.Add(9), "2 [ms] / 500 [fps] ");
}

TEST(NaviPanels, NameTheNextUndoAndRedoSteps)
{
    TControllerRig rig;
    EXPECT_EQ(UndoPanelText(rig.undo), "");
    EXPECT_EQ(RedoPanelText(rig.undo), "");
    rig.Drag({{20, 20}, {60, 40}, {90, 80}});
    // Read before the undo, because the redo text must later show this same label.
    const std::string label = rig.TopLabel();
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(UndoPanelText(rig.undo), "<< " + label);
    EXPECT_EQ(RedoPanelText(rig.undo), "");
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(UndoPanelText(rig.undo), "");
    EXPECT_EQ(RedoPanelText(rig.undo), ">> " + label);
}

}  // namespace
}  // namespace vorn
