#include "toolpanels/gui/tool_window_host.h"

namespace vorn {

namespace {

CToolWindowHost* installed = nullptr;

}  // namespace

CToolWindowHost* GetToolWindowHost() { return installed; }

void SetToolWindowHost(CToolWindowHost* host) { installed = host; }

const TToolWindowInput& HostWindowInput()
{
    static const TToolWindowInput input{
        [](uint16_t key) {
            if (installed) installed->ForwardKeyDown(key);
        },
        [](uint16_t key) {
            if (installed) installed->ForwardKeyUp(key);
        },
        [](bool up) {
            if (!installed) return;
            if (up) installed->ZoomOut();
            else installed->ZoomIn();
        }};
    return input;
}

}  // namespace vorn
