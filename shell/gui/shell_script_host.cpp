#include "shell/gui/shell_script_host.h"

#include "document/refresh_flags.h"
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
    main_.UpdateWindows(UPDATE_LAYER_LIST | UPDATE_OBJECT_LIST | UPDATE_NAVI_RESIZE);
}

}  // namespace vorn
