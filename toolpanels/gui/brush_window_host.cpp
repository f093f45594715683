/*
 * Builds the one shared host on first use and ties a form's input and closing to a caller's flag,
 * captured by reference.
 */
#include "toolpanels/gui/brush_window_host.h"

#include "platform/gui/form.h"

namespace vorn {

TBrushWindowHost& BrushWindowHost()
{
    static TBrushWindowHost host;
    return host;
}

void ConnectToolWindowEvents(TForm& form, bool& wantVisible, const TToolWindowInput& input)
{
    ForwardToolWindowInput(form, input);
    form.OnClose = [&wantVisible](TObject*, TCloseAction& action) {
        wantVisible = false;
        action = caHide;
    };
}

}  // namespace vorn
