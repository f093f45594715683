#pragma once
#include <cstdlib>

#include "platform/app_folder.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "support/screenshot_demo.h"
#include "view/gui/input_compression.h"

namespace vorn {

// The program's windows for a screenshot demo, in a fresh temporary program
// folder: the main window shown at (0, 0) in width x height and drawn, new
// document windows of childWidth x childHeight client pixels. False when no
// folder can be made.
inline bool StartProgramDemo(int width, int height, int childWidth, int childHeight)
{
    const std::string folder = MakeDemoFolder();
    if (folder.empty()) return false;
    SetAppFolder(folder);
    DisableInputCompression();
    CreateProgramForms();
    MainForm->SetBounds(0, 0, width, height);
    MainForm->Show();
    PumpDemoEvents(60);
    MainForm->Settings.childClientWidth = childWidth;
    MainForm->Settings.childClientHeight = childHeight;
    return true;
}

}  // namespace vorn
