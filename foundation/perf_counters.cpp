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

}  // namespace

void ResetProfileCounters(TProfileCounters& table) { ResetTable(table); }

void ResetPrimitiveCounters(TPrimitiveCounters& table) { ResetTable(table); }

TProfileCounters& GetPerfMonitor()
{
    static TProfileCounters table = [] {
        TProfileCounters t;
        ResetProfileCounters(t);
        return t;
    }();
    return table;
}

TPrimitiveCounters& GetAnalyzeLA()
{
    static TPrimitiveCounters table = [] {
        TPrimitiveCounters t;
        ResetPrimitiveCounters(t);
        return t;
    }();
    return table;
}

}  // namespace vorn
