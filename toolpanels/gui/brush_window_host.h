#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "view/gui/tool_window_input.h"

namespace vorn {

class CConfigFile;
class CMangaControl;
class TForm;
struct TMangaToolState;

// What the brush, brush control and brush design windows need of the
// program around them. The shell fills it before the windows are made.
struct TBrushWindowHost {
    CMangaControl* control = nullptr;
    TMangaToolState* tool = nullptr;
    CConfigFile* config = nullptr;
    // The program's folder, with its trailing "/", where the brush sets live.
    std::string folder;
    std::function<std::string(uint8_t id)> uiText;
    // False when the user keeps a pending selection transform.
    std::function<bool()> confirmPendingTransform;
    // Key presses go on to the main window's shortcuts; the brush window's
    // wheel to the active document window.
    TToolWindowInput input;
    // The active document's view zoom and resolution; false without one.
    std::function<bool(double& zoom, double& dpi)> activeDocument;
    // The object window's origin on the screen; false while it has none.
    std::function<bool(int& left, int& top)> objectWindowOrigin;
};

// The one host of the brush windows.
TBrushWindowHost& BrushWindowHost();

// A brush window's keys and wheel go on to `input` (which the form must
// outlive), and closing it hides it and clears its wanted-visible flag.
void ConnectToolWindowEvents(TForm& form, bool& wantVisible, const TToolWindowInput& input);

}  // namespace vorn
