#pragma once

#include "view/gui/tool_window_input.h"

namespace vorn {

class CTexturePage;

// Keys to the main window's shortcuts, the wheel to the active document.
TToolWindowInput MainWindowInput();

// Fills the hosts of the colour window before it is made: the tool
// settings, the active document's stroke, keys, wheel and settings of the
// main window.
void InstallColorWindowHost();
// The same for the object fill window: the active document, the object
// window, the refresh dispatcher and the interface texts.
void InstallObjectFillerHost();
// The texture library's page on the brush window.
void InstallTexturePage();
// The brush window's texture page when one is selected; null otherwise.
CTexturePage* ChosenTexturePage();

}  // namespace vorn
