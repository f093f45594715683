/*
 * Forwards a form's input and turns its closing into hiding; the handler keeps a reference to
 * `wantVisible`, which must stay alive as long as the handler can run.
 */
#include "toolpanels/gui/tool_window_events.h"

#include "platform/gui/form.h"

namespace vorn {

void ConnectToolWindowEvents(TForm& form, bool& wantVisible, const TToolWindowInput& input)
{
    ForwardToolWindowInput(form, input);
    form.OnClose = [&wantVisible](TObject*, TCloseAction& action) {
        wantVisible = false;
        action = caHide;
    };
}

}  // namespace vorn
