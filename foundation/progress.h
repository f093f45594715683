#pragma once
#include <cstdint>
#include <functional>

namespace vorn {

// Kinds of a progress report.
enum TProgressKind : uint8_t { kProgressKindPercent = 0, kProgressKindStep = 1, kProgressKindBusy = 2 };

// The busy counter runs 0 .. kProgressBusyTicks - 1.
constexpr int32_t kProgressBusyTicks = 100;

// One progress report of a long operation. Only the fields of its kind carry
// meaning.
struct TProgressInfo {
    uint8_t kind;      // a TProgressKind
    double percent;    // kProgressKindPercent: 0..100
    int32_t position;  // kProgressKindStep: steps done
    int32_t total;     // kProgressKindStep: steps in all
    int32_t busy;      // kProgressKindBusy: 0..99, stepped by one per report, wrapping

    TProgressInfo() : kind(kProgressKindPercent), percent(0), position(0), total(0), busy(0) {}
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
// The busy counter's report for the given step (counted modulo 100).
bool ReportProgressBusy(const TProgressProc& progress, int32_t step);

}  // namespace vorn
