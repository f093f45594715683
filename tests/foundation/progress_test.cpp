/*
 * Checks when a progress report reaches its callback, what it carries and how the callback's
 * answer comes back, then the perf counter tables and clip rectangle normalisation. The throttle
 * tests move a fake clock by hand between taking a stamp and reporting, so each wait is exact and
 * the order of those steps matters.
 */
#include "foundation/progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/normalize_clip_rect.h"
#include "foundation/perf_counters.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

TEST(Progress, RowReportsAreThrottled)
{
    CFakeTickClock clock(1000);
    std::vector<TProgressInfo> sent;
    bool answer = false;
    TProgressProc proc = [&](TProgressInfo info) {
        sent.push_back(info);
        clock.Advance(3);  // the callback itself takes time
        return answer;
    };

    uint32_t stamp = clock.Now();
    // With no callback the answer is true, the same as a callback that lets the work go on.
    EXPECT_TRUE(ReportProgressRows(nullptr, stamp, 64, 100));
    // 60 ticks is past the interval of 50, so only the row number holds this report back.
    clock.Advance(60);
    EXPECT_TRUE(ReportProgressRows(proc, stamp, 63, 128));  // not a multiple of 64
    EXPECT_TRUE(sent.empty());

    stamp = clock.Now();
    clock.Advance(49);
    EXPECT_TRUE(ReportProgressRows(proc, stamp, 64, 128));
    EXPECT_TRUE(sent.empty());

    clock.Advance(1);
    EXPECT_FALSE(ReportProgressRows(proc, stamp, 64, 128));  // the callback's cancel
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, 0);
    EXPECT_DOUBLE_EQ(sent[0].percent, 50.0);
    // The callback spends 3 ticks, so the stamp must become 1113, not the 1110 at which the report
    // was sent. Otherwise the callback's own time would count towards the next interval.
    EXPECT_EQ(stamp, clock.Now());  // read again after the callback
}

TEST(Progress, ThrottleSurvivesClockWrap)
{
    CFakeTickClock clock(0xFFFFFFF0u);
    int calls = 0;
    TProgressProc proc = [&](TProgressInfo) { ++calls; return true; };
    uint32_t stamp = clock.Now();
    // The clock goes from 16 ticks below 2^32 to 24, yet unsigned subtraction of the stamp still
    // gives 40, which is under 50.
    clock.Advance(40);  // wraps past zero
    EXPECT_TRUE(ReportProgressRows(proc, stamp, 0, 10));
    EXPECT_EQ(calls, 0);
    clock.Advance(10);
    EXPECT_TRUE(ReportProgressRows(proc, stamp, 0, 10));
    EXPECT_EQ(calls, 1);
}

TEST(Progress, StepAndPercentRecords)
{
    TProgressInfo last;
    TProgressProc proc = [&](TProgressInfo info) { last = info; return true; };
    EXPECT_TRUE(ReportProgressStep(proc, 3, 7));
    EXPECT_EQ(last.kind, 1);
    EXPECT_EQ(last.position, 3);
    EXPECT_EQ(last.total, 7);
    EXPECT_EQ(last.percent, 0.0);
    EXPECT_TRUE(ReportProgressPercent(proc, 12.5));
    EXPECT_EQ(last.kind, 0);
    EXPECT_EQ(last.percent, 12.5);
    EXPECT_TRUE(ReportProgressStep(nullptr, 1, 2));
}

TEST(PerfCounters, StartReset)
{
    const TProfileCounters& main = GetPerfMonitor();
    const TPrimitiveCounters& la = GetAnalyzeLA();
    for (int i = 0; i < 64; ++i) EXPECT_EQ(main.callCount[i] + main.totalMs[i] + main.totalClocks[i], 0);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(la.callCount[i] + la.totalMs[i] + la.totalClocks[i], 0);

    // The reset takes no clock argument, so constructing the fake clock is what makes it read 777.
    CFakeTickClock clock(777);
    TPrimitiveCounters table;
    table.totalClocks[31] = 5;
    ResetPrimitiveCounters(table);
    EXPECT_EQ(table.totalClocks[31], 0);
    EXPECT_EQ(table.resetTick, 777u);
}

TEST(NormalizeClipRect, Cases)
{
    struct Case { int x, y, w, h; bool ok; int ox, oy, ow, oh; } cases[] = {
        {10, 10, 20, 5, true, 10, 10, 20, 5},
        {30, 20, -20, -10, true, 10, 10, 20, 10},  // negative extents
        {-5, -5, 10, 10, true, 0, 0, 5, 5},
        {90, 40, 20, 20, true, 90, 40, 10, 10},   // cut at the far edges
        {100, 0, 5, 5, false, 0, 0, 0, 0},
        {5, 5, 0, 5, false, 0, 0, 0, 0},
        {-10, 0, -5, 5, false, 0, 0, 0, 0},
        {0, 0, 2147483647, 2147483647, true, 0, 0, 100, 50},
    };
    for (const auto& k : cases) {
        // The four values are changed in place, so each case works on copies and keeps its inputs
        // for the failure message.
        int x = k.x, y = k.y, w = k.w, h = k.h;
        ASSERT_EQ(NormalizeClipRect(100, 50, x, y, w, h), k.ok) << k.x << "," << k.y;
        if (k.ok) {
            EXPECT_EQ(x, k.ox);
            EXPECT_EQ(y, k.oy);
            EXPECT_EQ(w, k.ow);
            EXPECT_EQ(h, k.oh);
        }
    }
}

}  // namespace
}  // namespace vorn
