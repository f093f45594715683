#pragma once
#include <cstdint>

namespace vorn {

class TScrollBar;

// Scroll bars of windows that draw their own lists or pictures.

// A list of `count` items `step` pixels apart in `visible` pixels: enabled
// with a page of visible + 1 when the items do not fit, else at 0 and off.
void SetupScrollBar(TScrollBar* bar, int32_t count, int32_t step, int32_t visible);
// A picture of `total` pixels in `visible` pixels: steps of 16 and 32.
void SetupImageScrollBar(TScrollBar* bar, int32_t visible, int32_t total);
int32_t GetScrollBarPage(const TScrollBar* bar);
// Pulls the position back to maximum - page when it lies beyond.
void ClampScrollBarPosition(TScrollBar* bar);
void SetScrollBarPosition(TScrollBar* bar, int32_t position);

}  // namespace vorn
