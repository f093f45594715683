/*
 * Passes the question on unchanged and returns the box's answer as is.
 */
#include "shell/gui/host_dialogs.h"

#include "platform/system_hooks.h"

namespace vorn {

int AskMessageBox(TForm* owner, const std::string& text, int icon, int buttons)
{
    return ShowMessageBox(owner, text, icon, buttons);
}

}  // namespace vorn
