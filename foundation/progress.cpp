/*
 * Packs progress into a report, hands it to the caller's callback and passes the answer back, so
 * that a loop can stop on false. An empty callback means go on.
 */
#include "foundation/progress.h"

#include "platform/tick_clock.h"

namespace vorn {

namespace {
constexpr int kRowReportEvery = 64;
constexpr uint32_t kRowReportMs = 50;
}  // namespace

bool ReportProgressRows(const TProgressProc& progress, uint32_t& stamp, int row, int rows)
{
    if (!progress) return true;
    // Testing the row first spares reading the clock on the other 63 of 64 rows.
    if (row % kRowReportEvery != 0) return true;
    if (GetTickMs() - stamp < kRowReportMs) return true;
    const bool goOn = ReportProgressPercent(progress, static_cast<double>(row) / rows * 100.0);
    // Stamped after the callback returns, so the time it took does not count towards the next 50
    // ms.
    stamp = GetTickMs();
    return goOn;
}

bool ReportProgressPercent(const TProgressProc& progress, double percent)
{
    if (!progress) return true;
    TProgressInfo info;
    info.kind = kProgressKindPercent;
    info.percent = percent;
    return progress(info);
}

bool ReportProgressStep(const TProgressProc& progress, int32_t position, int32_t total)
{
    if (!progress) return true;
    TProgressInfo info;
    info.kind = kProgressKindStep;
    info.position = position;
    info.total = total;
    return progress(info);
}

bool ReportProgressBusy(const TProgressProc& progress, int32_t step)
{
    if (!progress) return true;
    TProgressInfo info;
    info.kind = kProgressKindBusy;
    info.busy = step % kProgressBusyTicks;
    return progress(info);
}

}  // namespace vorn
