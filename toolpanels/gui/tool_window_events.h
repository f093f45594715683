#pragma once
#include "view/gui/tool_window_input.h"

namespace vorn {

class TForm;

// A brush window's keys and wheel go on to `input` (which the form must
// outlive), and closing it hides it and clears its wanted-visible flag.
void ConnectToolWindowEvents(TForm& form, bool& wantVisible, const TToolWindowInput& input);

}  // namespace vorn
