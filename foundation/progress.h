#pragma once
#include <cstdint>
#include <functional>

namespace vorn {

// One progress report of a long operation. Only the fields of its kind carry
// meaning.
struct TProgressInfo {
    uint8_t kind;      // 0 percentage, 1 step of total, 2 busy counter
    double percent;    // kind 0: 0..100
    int32_t position;  // kind 1: steps done
    int32_t total;     // kind 1: steps in all
    int32_t busy;      // kind 2: 0..99, stepped by one per report, wrapping

    TProgressInfo() : kind(0), percent(0), position(0), total(0), busy(0) {}
};

// Answers true to go on, false once the user has cancelled. Long operations
// take one; an empty callback means no progress display.
using TProgressProc = std::function<bool(TProgressInfo)>;

// The throttled report of row loops: the caller sets `stamp` to GetTickMs()
// before the loop and passes the row just done. Reports only on rows that are
// multiples of 64 and at most once per 50 ms; true when it did not report.
bool ReportProgressRows(const TProgressProc& progress, uint32_t& stamp, int row, int rows);

bool ReportProgressPercent(const TProgressProc& progress, double percent);
bool ReportProgressStep(const TProgressProc& progress, int32_t position, int32_t total);

}  // namespace vorn
