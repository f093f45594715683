#pragma once

namespace vorn {

// Fills the hosts of the colour window before it is made: the tool
// settings, the active document's stroke, keys, wheel and settings of the
// main window.
void InstallColorWindowHost();
// The same for the object fill window: the active document, the object
// window, the refresh dispatcher and the interface texts.
void InstallObjectFillerHost();

}  // namespace vorn
