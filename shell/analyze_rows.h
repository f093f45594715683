#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/perf_counters.h"

namespace vorn {

// One filled row of the performance-analysis grid: its row index, the
// counter's name and its value as decimal text.
struct TAnalyzeRow {
    int row;
    const char* name;
    std::string value;
};

// The rows the grid shows, from the main and primitive tables at `now`
// (the millisecond clock). Rows 7, 14, 21 and 24 stay empty.
std::vector<TAnalyzeRow> AnalyzeRows(const TProfileCounters& main, const TPrimitiveCounters& primitive,
                                     uint32_t now);

}  // namespace vorn
