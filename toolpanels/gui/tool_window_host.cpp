#include "toolpanels/gui/tool_window_host.h"

namespace vorn {

namespace {

CToolWindowHost* installed = nullptr;

}  // namespace

CToolWindowHost* GetToolWindowHost() { return installed; }

void SetToolWindowHost(CToolWindowHost* host) { installed = host; }

}  // namespace vorn
