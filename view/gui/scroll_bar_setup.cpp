/*
 * Sets up scroll bars for lists and pictures through one shared helper, and keeps positions within
 * maximum minus page, the last place where a full page still fits.
 */
#include "view/gui/scroll_bar_setup.h"

#include <algorithm>

#include "platform/gui/range_controls.h"

namespace vorn {

namespace {

constexpr int32_t kImageSmallStep = 16;
constexpr int32_t kImageLargeStep = 32;

// Turns the bar on over `maximum` with its steps and page, or off at 0 when
// everything fits.
void Setup(TScrollBar* bar, bool needed, int32_t maximum, int32_t small, int32_t large, int32_t page)
{
    // Switching off leaves the old maximum, steps and page in place; they are written again when
    // the bar is next needed.
    if (!needed) {
        bar->Position = 0;
        bar->Enabled = false;
        return;
    }
    bar->Max = maximum;
    bar->SmallChange = small;
    bar->LargeChange = large;
    bar->PageSize = page;
    bar->Enabled = true;
}

}  // namespace

void SetupScrollBar(TScrollBar* bar, int32_t count, int32_t step, int32_t visible)
{
    // The product is formed in 64 bits, as count times step can exceed 32 bits, and is then capped
    // to fit the bar.
    const int64_t total = static_cast<int64_t>(count) * step;
    const int32_t maximum = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    // Twenty items of 30 pixels in 200 give maximum 600, steps 10 and 30, and page 201, so the
    // last position is 399.
    Setup(bar, total > visible, maximum, step / 3, step, visible + 1);
}

void SetupImageScrollBar(TScrollBar* bar, int32_t visible, int32_t total)
{
    Setup(bar, total > visible, total, kImageSmallStep, kImageLargeStep, visible);
}

int32_t GetScrollBarPage(const TScrollBar* bar) { return bar->PageSize; }

void ClampScrollBarPosition(TScrollBar* bar)
{
    const int32_t last = bar->Max - bar->PageSize;
    if (bar->Position > last) bar->Position = last;
}

void SetScrollBarPosition(TScrollBar* bar, int32_t position)
{
    bar->Position = std::min<int32_t>(position, bar->Max - bar->PageSize);
}

}  // namespace vorn
