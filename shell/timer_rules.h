#pragma once
#include <cstdint>

namespace vorn {

// The rules of the main window's timers, apart from the windows they drive.
// Times are the millisecond clock; differences are unsigned 32-bit.

// Guards of polled shortcut actions.
constexpr uint32_t kShortcutGuardMs = 150;
constexpr uint32_t kToolWindowToggleGuardMs = 300;

// True when at least `guardMs` passed since `lastTick`.
inline bool GuardPassed(uint32_t now, uint32_t lastTick, uint32_t guardMs) { return now - lastTick >= guardMs; }

// The next interval of the ants timer after drawing the ants took
// `drawMs`: 200 ms up to 100 ms of drawing, 500 up to 200, 1000 up to 300,
// else 1500.
uint32_t AntsIntervalFor(uint32_t drawMs);
constexpr uint32_t kAntsBaseIntervalMs = 200;

// The histogram of the active layer is recounted more than 5 s after its
// last change, while nothing else works on the document.
bool HistogramDue(uint32_t now, uint32_t changeTick, bool changed, bool busy, bool buttonDown);
// The object window's note on that recount is taken away more than 10 s
// after the last change, once the recount has run.
bool HistogramNoteExpired(uint32_t now, uint32_t changeTick, bool changed, bool buttonDown);
// The navigator's thumbnail follows 1 s after the last change (3 s on a
// vector layer, whose rendering is slower), never during a gesture.
bool NaviThumbnailDue(uint32_t now, uint32_t changeTick, bool vectorLayer, bool buttonDown);
// The pre-edit copy a whole-layer edit left is taken 100 ms after the
// layer's last change, once the redraw after it is on screen, while
// nothing else works on the document and no button is down.
bool PreEditCatchUpDue(uint32_t now, uint32_t changeTick, bool busy, bool buttonDown);

// Auto-scroll while dragging outside the view: 40 pixels towards the side
// where the pointer (client coordinates) left the client area of w x h.
constexpr int kAutoScrollStep = 40;
void AutoScrollStep(int x, int y, int w, int h, int& dx, int& dy);

}  // namespace vorn
