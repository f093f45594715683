/*
 * Passes the area on to the active document window; with none active it stays untouched.
 */
#include "shell/gui/shell_filter_host.h"

#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

void CShellFilterHost::GetPreviewArea(TFilterArea& area)
{
    if (TMDIChild* child = ActiveDocumentWindow()) child->GetPreviewArea(area);
}

}  // namespace vorn
