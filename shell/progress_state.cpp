/*
 * Turns one progress report into instructions for the progress window: whether to go on, whether
 * to appear, where the bar stands and what the status line says. ResetClock sets the start tick,
 * and Report measures elapsed time from it. The percentage kind can move that start tick itself
 * when a new phase begins.
 */
#include "shell/progress_state.h"

#include <cstdio>

namespace vorn {

namespace {

constexpr uint32_t kMsPerSecond = 1000;

std::string SecondsElapsed(uint32_t elapsedMs)
{
    return std::to_string(elapsedMs / kMsPerSecond) + " 秒経過";
}

}  // namespace

void CProgressState::ResetClock(uint32_t now)
{
    // lastPercent is kept, so a first percentage below it restarts the clock once more in Report.
    startTick = now;
    cancelled = false;
}

TProgressUpdate CProgressState::Report(const TProgressInfo& info, uint32_t now, bool visible)
{
    TProgressUpdate u;
    if (cancelled) {
        u.proceed = false;
        return u;
    }
    // The unsigned difference stays right when the tick counter wraps. It is taken before a new
    // phase can move startTick below.
    if (!visible && now - startTick > kShowDelayMs) u.show = true;
    switch (info.kind) {
    case kProgressKindPercent: {
        const double p = info.percent;
        if (p < lastPercent) startTick = now;
        lastPercent = p;
        u.setBar = true;
        u.bar = static_cast<int>(p);
        // At 0 there is no rate to project from and the division would fail, so the text stays
        // empty.
        if (p != 0) {
            const double elapsed = static_cast<double>(now - startTick);
            // Projects the total from the share done: 25 % after 10000 ms gives 40000 - 10000 =
            // 30000 ms, shown as 30 seconds.
            const long long remaining = static_cast<long long>((100.0 / p) * elapsed - elapsed);
            char percent[64];
            std::snprintf(percent, sizeof percent, "%.2f", p);
            u.text = std::string(percent) + " % (残り " + std::to_string(remaining / kMsPerSecond) + "秒 )";
        }
        break;
    }
    case kProgressKindStep: {
        const int32_t total = info.total == 0 ? 1 : info.total;
        u.setBar = true;
        u.bar = static_cast<int>(static_cast<double>(info.position) / total * kBarMax);
        u.text = std::to_string(info.position) + "/" + std::to_string(total) + " : " + SecondsElapsed(now - startTick);
        break;
    }
    case kProgressKindBusy:
        u.setBar = true;
        // The second remainder brings negative counters into range: -30 gives -30, then 70, then
        // 70.
        u.bar = ((info.busy % kBarMax) + kBarMax) % kBarMax;
        u.text = SecondsElapsed(now - startTick);
        break;
    default:
        break;
    }
    return u;
}

}  // namespace vorn
