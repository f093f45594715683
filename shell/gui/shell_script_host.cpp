#include "shell/gui/shell_script_host.h"

#include "commands/edit_change.h"
#include "foundation/progress_window.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

void CShellScriptHost::BeginScriptProgress()
{
    BeginProgress(true);
}

void CShellScriptHost::EndScriptProgress()
{
    EndProgress();
}

TProgressProc CShellScriptHost::GetScriptProgress()
{
    return GetProgressCallback();
}

void CShellScriptHost::RefreshAfterScript()
{
    if (TMDIChild* child = main_.ActiveChild()) child->FormResize(child);
    // A script may have added, removed or changed any layer and object.
    main_.UpdateWindows(RefreshForChange(kChangeLayerStack | kChangeObjects));
}

}  // namespace vorn
