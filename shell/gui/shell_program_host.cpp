/*
 * Answers questions from windows below the shell by looking up the main window or the active
 * document window afresh on each call, so nothing is cached when the active document changes.
 * Where the window asked for is missing, commands do nothing and queries return a neutral value.
 * Pointers and references handed out still belong to those windows.
 */
#include "shell/gui/shell_program_host.h"

#include "platform/gui/status_bar.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"

namespace vorn {

// Event is a member of the window and exists without a document, so the engine is tested too: null
// means there is no document to control.
CMangaEvent* CShellProgramHost::ActiveController()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child && child->Engine ? &child->Event : nullptr;
}

void CShellProgramHost::RedrawDocument()
{
    if (TMDIChild* child = ActiveDocumentWindow()) child->Redraw();
}

void CShellProgramHost::LayOutDocument()
{
    // Runs the window's own resize handler directly, as if its size had changed.
    if (TMDIChild* child = ActiveDocumentWindow()) child->FormResize(child);
}

void CShellProgramHost::ZoomDocument(bool zoomIn)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child) return;
    if (zoomIn)
        child->ZoomIn();
    else
        child->ZoomOut();
}

bool CShellProgramHost::ConfirmPendingTransform()
{
    // Without a main window nothing can be pending, so the caller may go on.
    return !MainForm || MainForm->ConfirmPendingTransform();
}

std::string CShellProgramHost::UiText(uint8_t id)
{
    return GetUIText(id);
}

CConfigFile* CShellProgramHost::Config()
{
    return MainForm ? &MainForm->Config : nullptr;
}

const CFontList& CShellProgramHost::FontList()
{
    // A reference cannot be null, so the base class supplies the fallback list.
    return MainForm ? MainForm->FontList : IProgramHost::FontList();
}

std::string CShellProgramHost::ProgramFolder()
{
    return MainForm ? MainForm->ProgramFolder : std::string();
}

void CShellProgramHost::UpdateWindows(uint32_t mask)
{
    if (MainForm) MainForm->UpdateWindows(mask);
}

void CShellProgramHost::ForwardKeyDown(uint16_t key)
{
    if (MainForm) MainForm->ForwardKeyDown(key);
}

void CShellProgramHost::ForwardKeyUp(uint16_t key)
{
    if (MainForm) MainForm->ForwardKeyUp(key);
}

NRECT CShellProgramHost::MainWindowPlace()
{
    if (!MainForm) return NRECT();
    return NRECT(MainForm->Left(), MainForm->Top(), MainForm->Width(), MainForm->Height());
}

int CShellProgramHost::MainStatusBarHeight()
{
    return MainForm ? MainForm->StatusBar->Height() : 0;
}

int CShellProgramHost::ClampToolWindowTop(int y)
{
    return MainForm ? MainForm->ClampToolWindowTop(y) : y;
}

CMangaControl* CShellProgramHost::ToolSettings()
{
    return MainForm ? MainForm->MangaControl.get() : nullptr;
}

TMangaToolState* CShellProgramHost::ToolState()
{
    return MainForm ? &MainForm->ToolState : nullptr;
}

}  // namespace vorn
