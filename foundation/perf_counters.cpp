/*
 * Zeroes and time-stamps counter tables through one template for both sizes, and hands out one
 * lasting table per size.
 */
#include "foundation/perf_counters.h"

#include "platform/tick_clock.h"

namespace vorn {

namespace {

template <int N>
void ResetTable(TAnalyzeCounters<N>& table)
{
    for (int i = 0; i < N; ++i) {
        table.callCount[i] = 0;
        table.totalMs[i] = 0;
        table.totalClocks[i] = 0;
    }
    table.resetTick = GetTickMs();
}

// A table reset once, when first reached.
template <int N>
TAnalyzeCounters<N>& StartedTable()
{
    // Each N has its own static, so the two tables are separate, and its initialiser runs once
    // even when threads arrive together.
    static TAnalyzeCounters<N> table = [] {
        TAnalyzeCounters<N> t;
        ResetTable(t);
        return t;
    }();
    return table;
}

}  // namespace

void ResetProfileCounters(TProfileCounters& table) { ResetTable(table); }

void ResetPrimitiveCounters(TPrimitiveCounters& table) { ResetTable(table); }

TProfileCounters& GetPerfMonitor() { return StartedTable<64>(); }

TPrimitiveCounters& GetAnalyzeLA() { return StartedTable<32>(); }

}  // namespace vorn
