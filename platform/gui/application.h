#pragma once

namespace vorn {

// Before the QApplication exists: windows run in device pixels (Qt's scale
// factor pinned to 1), and the Windows font names the windows ask for map to
// installed fonts through fontconfig.
void PrepareWindowSystem();

// After the QApplication exists: the application-wide services of the window
// layer (key state, pen tablet, clipboard, cursor and message-box hooks).
void InstallWindowLayer();

}  // namespace vorn
