#pragma once
#include <cstdint>

namespace vorn {

// A table of performance counters, read by the performance-analysis window.
// The program's operations add nothing; the tables keep their reset values.
template <int N>
struct TAnalyzeCounters {
    int32_t callCount[N];
    int32_t totalMs[N];
    int64_t totalClocks[N];
    uint32_t resetTick;  // GetTickMs at the last reset
};

using TProfileCounters = TAnalyzeCounters<64>;
using TPrimitiveCounters = TAnalyzeCounters<32>;

// The main table of 64 slots and the primitive table of 32 slots, each reset
// once when first reached.
TProfileCounters& GetPerfMonitor();
TPrimitiveCounters& GetAnalyzeLA();

// Zero every slot and stamp the table with the current time.
void ResetProfileCounters(TProfileCounters& table);
void ResetPrimitiveCounters(TPrimitiveCounters& table);

}  // namespace vorn
