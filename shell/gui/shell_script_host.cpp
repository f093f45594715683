#include "shell/gui/shell_script_host.h"

#include "commands/edit_change.h"
#include "foundation/progress_window.h"
#include "script/script_buffer.h"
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
    TMDIChild* active = main_.ActiveChild();
    if (active) active->FormResize(active);
    // A script that made a new document leaves that one active: the window
    // of the document it ran on, still in view beside it, shows what the
    // script painted there too, not the picture from before the run.
    const CMangaEngine* ran = GetScriptBuffer().engine;
    for (TMDIChild* child : main_.DocumentWindows()) {
        if (ran && child != active && child->Engine.get() == ran) child->Redraw();
    }
    // A script may have added, removed or changed any layer and object.
    main_.UpdateWindows(RefreshForChange(kChangeLayerStack | kChangeObjects));
}

}  // namespace vorn
