#include "toolpanels/gui/brush_window_host.h"

#include "platform/gui/form.h"

namespace vorn {

TBrushWindowHost& BrushWindowHost()
{
    static TBrushWindowHost host;
    return host;
}

void ConnectToolWindowEvents(TForm& form, bool& wantVisible)
{
    form.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        if (BrushWindowHost().keyDown) BrushWindowHost().keyDown(key);
    };
    form.OnKeyUp = [](TObject*, uint16_t& key, TShiftState) {
        if (BrushWindowHost().keyUp) BrushWindowHost().keyUp(key);
    };
    form.OnClose = [&wantVisible](TObject*, TCloseAction& action) {
        wantVisible = false;
        action = caHide;
    };
}

}  // namespace vorn
