#pragma once

namespace vorn {

// Fills the brush windows' host from the main window: tool settings,
// settings store, program folder, texts, key forwarding and the active
// document. Runs once the main window exists, before the brush windows are
// made.
void ConnectBrushWindows();

}  // namespace vorn
