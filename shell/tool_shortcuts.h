#pragma once
#include <cstdint>

namespace vorn {

class CMangaControl;
struct TMangaToolState;

// The polled single-letter shortcuts that need no tool window: D (default
// colours), X (swap colours) and the tool letters B, N/E, M, V, I, H, G, W,
// S, tested in that order on the live key state, so with several letters
// held the last one wins (B and E together leave the eraser). Returns the
// refresh mask of what changed (the colours, the tool), 0 for nothing.
uint32_t ApplyToolShortcutKeys(TMangaToolState& tool, CMangaControl& control);

}  // namespace vorn
