#include "shell/gui/shell_filter_host.h"

#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

CMangaEvent* CShellFilterHost::GetActiveDocument()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child && child->Engine ? &child->Event : nullptr;
}

void CShellFilterHost::GetPreviewArea(TFilterArea& area)
{
    if (TMDIChild* child = ActiveDocumentWindow()) child->GetPreviewArea(area);
}

void CShellFilterHost::RedrawDocument()
{
    if (TMDIChild* child = ActiveDocumentWindow()) child->Redraw();
}

void CShellFilterHost::UpdateWindows(uint32_t mask)
{
    if (MainForm) MainForm->UpdateWindows(mask);
}

}  // namespace vorn
