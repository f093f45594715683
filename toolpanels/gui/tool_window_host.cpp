/*
 * Keeps a single host pointer, null until one is set; it is stored as given and never deleted
 * here.
 */
#include "toolpanels/gui/tool_window_host.h"

namespace vorn {

namespace {

IToolWindowHost* installed = nullptr;

}  // namespace

IToolWindowHost* GetToolWindowHost()
{
    return installed;
}

void SetToolWindowHost(IToolWindowHost* host)
{
    installed = host;
}

}  // namespace vorn
