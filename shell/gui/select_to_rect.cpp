/*
 * Runs the edit that turns the active document's selection into its bounding rectangle, and lays
 * the window out again before progress ends.
 */
#include "shell/gui/select_to_rect.h"

#include "commands/select_commands.h"
#include "foundation/progress_window.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

void SelectToRect()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine) return;
    BeginProgress(false);
    EditSelectToRect(child->Event, GetProgressCallback());
    child->FormResize(child);
    EndProgress();
}

}  // namespace vorn
