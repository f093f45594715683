#pragma once
#include <cstdint>
#include <functional>

#include <QRect>

#include "view/gui/tool_window_input.h"

namespace vorn {

class CConfigFile;
class CMangaControl;

// What the colour window asks of the program around it; the shell fills it
// at start-up. Every callback may stay empty.
struct TColorWindowHost {
    // The program's tool settings, whose colours the window picks.
    std::function<CMangaControl*()> toolSettings;
    // Whether the active document is drawing a brush stroke just now.
    std::function<bool()> strokeInProgress;
    // After the foreground colour changed: the palette window selects the
    // matching swatch and the tool-option window renews its previews.
    std::function<void()> colourChanged;
    // Keys go on to the main window, the wheel to the active document.
    TToolWindowInput input;
    // The navigator window's place on the screen: the colour window's
    // default place is against its left edge.
    std::function<QRect()> navigatorPlace;
    // The settings the window's section lives in; null for none.
    std::function<CConfigFile*()> config;
};

}  // namespace vorn
