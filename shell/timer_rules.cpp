/*
 * Decides from clock values and state flags whether a piece of delayed work may run now, and how
 * fast the ants and auto-scroll go. The functions keep no state: the caller passes in the ticks
 * and flags. Elapsed time survives the clock's wrap, as now = 5 with changeTick = 0xFFFFFFFB gives
 * 10.
 */
#include "shell/timer_rules.h"

namespace vorn {

namespace {

constexpr uint32_t kHistogramDelayMs = 5000;
constexpr uint32_t kHistogramNoteMs = 10000;
constexpr uint32_t kNaviDelayMs = 1000;
constexpr uint32_t kNaviVectorDelayMs = 3000;
constexpr uint32_t kPreEditDelayMs = 100;

// Ants drawing time up to which an interval holds.
struct TAntsBackOff {
    uint32_t drawMs;
    uint32_t intervalMs;
};
constexpr TAntsBackOff kAntsBackOff[] = {{100, kAntsBaseIntervalMs}, {200, 500}, {300, 1000}};
constexpr uint32_t kAntsSlowestIntervalMs = 1500;

}  // namespace

uint32_t AntsIntervalFor(uint32_t drawMs)
{
    // The first step that fits wins, so the table must stay in ascending order: 150 ms skips the
    // 100 step and gives 500.
    for (const TAntsBackOff& step : kAntsBackOff) {
        if (drawMs <= step.drawMs) return step.intervalMs;
    }
    return kAntsSlowestIntervalMs;
}

bool HistogramDue(uint32_t now, uint32_t changeTick, bool changed, bool busy, bool buttonDown)
{
    return now - changeTick > kHistogramDelayMs && changed && !busy && !buttonDown;
}

bool HistogramNoteExpired(uint32_t now, uint32_t changeTick, bool changed, bool buttonDown)
{
    return now - changeTick > kHistogramNoteMs && !changed && !buttonDown;
}

bool NaviThumbnailDue(uint32_t now, uint32_t changeTick, bool vectorLayer, bool buttonDown)
{
    const uint32_t limit = vectorLayer ? kNaviVectorDelayMs : kNaviDelayMs;
    return now - changeTick > limit && !buttonDown;
}

bool PreEditCatchUpDue(uint32_t now, uint32_t changeTick, bool busy, bool buttonDown)
{
    return now - changeTick >= kPreEditDelayMs && !busy && !buttonDown;
}

void AutoScrollStep(int x, int y, int w, int h, int& dx, int& dy)
{
    // Column 0 already counts as outside. With w = 800, x = 0 gives -40, 799 gives 0 and 800 gives
    // 40.
    dx = x < 1 ? -kAutoScrollStep : (x >= w ? kAutoScrollStep : 0);
    dy = y < 1 ? -kAutoScrollStep : (y >= h ? kAutoScrollStep : 0);
}

}  // namespace vorn
