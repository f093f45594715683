#pragma once
#include <cstdint>
#include <string>

#include "foundation/progress.h"

namespace vorn {

// What one progress report asks of the progress window.
struct TProgressUpdate {
    bool proceed = true;  // false once the user has cancelled
    bool show = false;    // the hidden window is to appear now
    bool setBar = false;  // the report moves the bar
    int bar = 0;          // 0..100
    std::string text;     // the status line; "" for none
};

// The state behind the progress window of long operations: the clock of the
// operation (or its current phase), the last percentage and the cancel mark.
// The window is shown at once for an operation that cannot be cancelled and
// with the first report more than a second after the start otherwise.
class CProgressState {
public:
    static constexpr uint32_t kShowDelayMs = 1000;
    static constexpr int kBarMax = 100;

    double lastPercent = 0;
    uint32_t startTick = 0;
    bool cancelled = false;

    // Restarts the clock at `now` and clears the cancel mark.
    void ResetClock(uint32_t now);
    // The bar position and status text of a report at `now`; `visible` is
    // whether the window shows. A percentage lower than the last starts a new
    // phase (and restarts the clock). After Cancel every report answers
    // proceed = false and changes nothing.
    TProgressUpdate Report(const TProgressInfo& info, uint32_t now, bool visible);
};

}  // namespace vorn
