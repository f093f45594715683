/*
 * Feeds CProgressState hand-made reports at chosen millisecond times, so nothing waits on a real
 * clock. The text, bar, show and proceed values that come back are checked. Times count from the
 * last ResetClock or fall in percentage, so each test's reports depend on their order.
 */
#include "shell/progress_state.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TProgressInfo Percent(double p)
{
    TProgressInfo i;
    i.kind = 0;
    i.percent = p;
    return i;
}

TEST(ProgressStateTest, TextsOfEveryKind)
{
    CProgressState s;
    s.ResetClock(1000);
    // 3000 ms spent on 25 % leave 3000 * 75 / 25 = 9000 ms, hence 9 seconds.
    TProgressUpdate u = s.Report(Percent(25), 4000, true);
    EXPECT_EQ(u.text, "25.00 % (残り 9秒 )");
    EXPECT_EQ(u.bar, 25);
    EXPECT_EQ(s.Report(Percent(100), 4000, true).text, "100.00 % (残り 0秒 )");
    u = s.Report(Percent(0), 4000, true);  // a new phase at 0: no text
    EXPECT_EQ(u.text, "");
    EXPECT_EQ(u.bar, 0);

    TProgressInfo step;
    step.kind = 1;
    step.position = 3;
    step.total = 10;
    s.ResetClock(0);
    u = s.Report(step, 2500, true);
    EXPECT_EQ(u.text, "3/10 : 2 秒経過");
    EXPECT_EQ(u.bar, 30);
    step.total = 0;
    EXPECT_EQ(s.Report(step, 2500, true).text, "3/1 : 2 秒経過");

    TProgressInfo tick;
    tick.kind = 2;
    tick.busy = 250;
    EXPECT_EQ(s.Report(tick, 2500, true).bar, 50);
}

TEST(ProgressStateTest, FallingPercentRestartsTheEstimateAndShowDelay)
{
    CProgressState s;
    s.ResetClock(0);
    EXPECT_FALSE(s.Report(Percent(80), 900, false).show);
    // show still goes by the 5000 ms since the reset, but the estimate already starts afresh with
    // 0 ms elapsed.
    TProgressUpdate u = s.Report(Percent(10), 5000, false);  // new phase starts at 5000
    EXPECT_TRUE(u.show);
    EXPECT_EQ(u.text, "10.00 % (残り 0秒 )");
    EXPECT_FALSE(s.Report(Percent(20), 5900, false).show);  // the clock restarted
    // 2000 ms since the restart at 5000 leave 2000 * 80 / 20 = 8000 ms.
    EXPECT_EQ(s.Report(Percent(20), 7000, true).text, "20.00 % (残り 8秒 )");
}

TEST(ProgressStateTest, CancelAnswersFalseToEveryLaterReport)
{
    CProgressState s;
    s.ResetClock(0);
    s.cancelled = true;
    TProgressInfo tick;
    tick.kind = 2;
    EXPECT_FALSE(s.Report(tick, 10, true).proceed);
    // ResetClock also clears cancelled.
    s.ResetClock(20);
    EXPECT_TRUE(s.Report(tick, 30, true).proceed);
}

}  // namespace
}  // namespace vorn
