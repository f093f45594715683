/*
 * Checks the rules that a timer tick consults: how often to redraw the selection ants, whether a
 * delayed refresh is due, how far to auto-scroll, and which tool keys apply. The timing rules get
 * the current and the earlier tick as arguments, so no test waits. The shortcut test instead works
 * through the shared key state, which it clears between steps so that a held key can't leak into
 * the next one.
 */
#include "shell/timer_rules.h"

#include <gtest/gtest.h>

#include "brush/manga_control.h"
#include "platform/key_state.h"
#include "shell/tool_shortcuts.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {
namespace {

TEST(TimerRulesTest, AntsBackOffAndReturn)
{
    // Each limit belongs to the faster side: 100 ms still gives 200, and 101 gives 500.
    const struct {
        uint32_t drawMs, interval;
    } cases[] = {{0, 200}, {100, 200}, {101, 500}, {200, 500}, {250, 1000}, {300, 1000}, {301, 1500}, {5000, 1500}};
    for (const auto& c : cases) EXPECT_EQ(AntsIntervalFor(c.drawMs), c.interval) << c.drawMs;
}

TEST(TimerRulesTest, SlowRefreshesWaitForTheEditToSettle)
{
    // The delay must be exceeded, not just reached: 5000 is too early. The third argument must be
    // true and the last two false, whatever time has passed.
    EXPECT_FALSE(HistogramDue(5000, 0, true, false, false));
    EXPECT_TRUE(HistogramDue(5001, 0, true, false, false));
    EXPECT_FALSE(HistogramDue(9000, 0, false, false, false));
    EXPECT_FALSE(HistogramDue(9000, 0, true, true, false));
    EXPECT_FALSE(HistogramDue(9000, 0, true, false, true));
    // Unsigned subtraction gives 3000 + 4096 = 7096 ms elapsed, although the later tick is the
    // smaller number.
    EXPECT_TRUE(HistogramDue(3000, 0xFFFFF000u, true, false, false));  // across the clock's wrap

    EXPECT_FALSE(HistogramNoteExpired(10000, 0, false, false));
    EXPECT_TRUE(HistogramNoteExpired(10001, 0, false, false));
    EXPECT_FALSE(HistogramNoteExpired(20000, 0, true, false));
    EXPECT_FALSE(HistogramNoteExpired(20000, 0, false, true));

    EXPECT_FALSE(NaviThumbnailDue(1000, 0, false, false));
    EXPECT_TRUE(NaviThumbnailDue(1001, 0, false, false));
    // With the third argument set, the thumbnail waits longer: 2000 ms is no longer enough, but
    // 3001 is. The last argument blocks it altogether.
    EXPECT_FALSE(NaviThumbnailDue(2000, 0, true, false));
    EXPECT_TRUE(NaviThumbnailDue(3001, 0, true, false));
    EXPECT_FALSE(NaviThumbnailDue(3001, 0, true, true));

    EXPECT_FALSE(PreEditCatchUpDue(99, 0, false, false));
    // Unlike the delays above, this one is due as soon as its limit of 100 is reached, and so are
    // the two guards below.
    EXPECT_TRUE(PreEditCatchUpDue(100, 0, false, false));
    EXPECT_FALSE(PreEditCatchUpDue(500, 0, true, false));
    EXPECT_FALSE(PreEditCatchUpDue(500, 0, false, true));

    EXPECT_FALSE(GuardPassed(1149, 1000, kShortcutGuardMs));
    EXPECT_TRUE(GuardPassed(1150, 1000, kShortcutGuardMs));
    EXPECT_FALSE(GuardPassed(1299, 1000, kToolWindowToggleGuardMs));
    EXPECT_TRUE(GuardPassed(1300, 1000, kToolWindowToggleGuardMs));
}

TEST(TimerRulesTest, AutoScrollTravelsTowardsTheSideLeft)
{
    int dx = 0, dy = 0;
    // The step is a fixed 40 on each axis, however far outside the pointer is. The far edges count
    // as outside, so (400, 300) scrolls both ways in a 400 × 300 area.
    AutoScrollStep(-5, 100, 400, 300, dx, dy);
    EXPECT_EQ(dx, -40);
    EXPECT_EQ(dy, 0);
    AutoScrollStep(400, 300, 400, 300, dx, dy);
    EXPECT_EQ(dx, 40);
    EXPECT_EQ(dy, 40);
    AutoScrollStep(200, 150, 400, 300, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(TimerRulesTest, ToolLettersApplyInOrderSoTheLastWins)
{
    ReleaseAllKeys();
    TMangaToolState tool;
    CMangaControl control;
    EXPECT_EQ(ApplyToolShortcutKeys(tool, control), 0u);

    SetKeyDown('B', true);
    SetKeyDown('E', true);
    EXPECT_EQ(ApplyToolShortcutKeys(tool, control), RefreshForView(kViewTool));
    EXPECT_EQ(tool.category, kToolBrush);
    EXPECT_EQ(tool.subBrush, 3);  // E is tested after B: the eraser
    ReleaseAllKeys();

    tool.subSelect = 2;
    SetKeyDown('M', true);
    ApplyToolShortcutKeys(tool, control);
    EXPECT_EQ(tool.category, kToolSelect);
    EXPECT_EQ(tool.subSelect, 2);  // M keeps the last selection tool
    ReleaseAllKeys();

    control.foreColor = 0xFF123456u;
    SetKeyDown('X', true);
    EXPECT_EQ(ApplyToolShortcutKeys(tool, control), RefreshForView(kViewForeColour | kViewBackColour));
    EXPECT_EQ(control.backColor, 0xFF123456u);
    SetKeyDown(kVkControl, true);  // Ctrl+X is cut, not a tool key
    // Swaps the colours back first, so that the call with Ctrl held starts from the state before X
    // was pressed.
    control.SwapColors();
    EXPECT_EQ(ApplyToolShortcutKeys(tool, control), 0u);
    ReleaseAllKeys();
}

}  // namespace
}  // namespace vorn
