#include "shell/gui/shell_tool_window_host.h"

#include <QRect>

#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "layerpanels/gui/object_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

namespace {

TMDIChild* ActiveWithDocument()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child && child->Engine ? child : nullptr;
}

}  // namespace

CConfigFile* CShellToolWindowHost::Config() { return MainForm ? &MainForm->Config : nullptr; }

NRECT CShellToolWindowHost::MainWindowPlace()
{
    if (!MainForm) return NRECT();
    return NRECT(MainForm->Left(), MainForm->Top(), MainForm->Width(), MainForm->Height());
}

int CShellToolWindowHost::ClampToolWindowTop(int y) { return MainForm ? MainForm->ClampToolWindowTop(y) : y; }

void CShellToolWindowHost::ForwardKeyDown(uint16_t key)
{
    if (MainForm) MainForm->ForwardKeyDown(key);
}

void CShellToolWindowHost::ForwardKeyUp(uint16_t key)
{
    if (MainForm) MainForm->ForwardKeyUp(key);
}

void CShellToolWindowHost::UpdateWindows(uint32_t mask)
{
    if (MainForm) MainForm->UpdateWindows(mask);
}

CMangaEvent* CShellToolWindowHost::ActiveController()
{
    TMDIChild* child = ActiveWithDocument();
    return child ? &child->Event : nullptr;
}

CDeviceContext* CShellToolWindowHost::ActiveSurface()
{
    TMDIChild* child = ActiveWithDocument();
    return child ? child->PaintBoxView->Surface() : nullptr;
}

CMangaUndo* CShellToolWindowHost::ActiveUndo()
{
    TMDIChild* child = ActiveWithDocument();
    return child ? &child->Undo : nullptr;
}

void CShellToolWindowHost::ZoomIn()
{
    if (TMDIChild* child = ActiveWithDocument()) child->ZoomIn();
}

void CShellToolWindowHost::ZoomOut()
{
    if (TMDIChild* child = ActiveWithDocument()) child->ZoomOut();
}

void CShellToolWindowHost::SetZoom(double zoom)
{
    if (TMDIChild* child = ActiveWithDocument()) child->SetZoom(zoom);
}

void CShellToolWindowHost::UpdateCaption()
{
    if (TMDIChild* child = ActiveWithDocument()) child->UpdateCaption();
}

void CShellToolWindowHost::Mirror()
{
    if (MainForm && MainForm->ViewMirrorItem->OnClick) MainForm->ViewMirrorItem->OnClick(MainForm->ViewMirrorItem);
}

void CShellToolWindowHost::Undo()
{
    if (MainForm) MainForm->EditUndoItemClick(MainForm);
}

void CShellToolWindowHost::Redo()
{
    if (MainForm) MainForm->EditRedoItemClick(MainForm);
}

// The brush windows that draw sizes at the zoom are not part of the program
// yet; nothing else shows the zoom outside the document window.
void CShellToolWindowHost::RedrawBrushPreviews() {}

CMangaControl* CShellToolWindowHost::ToolSettings() { return MainForm ? MainForm->MangaControl.get() : nullptr; }

int CShellToolWindowHost::MainStatusBarHeight() { return MainForm ? MainForm->StatusBar->Height() : 0; }

TMangaToolState* CShellToolWindowHost::ToolState() { return MainForm ? &MainForm->ToolState : nullptr; }

void CShellToolWindowHost::ShowToolHint()
{
    TMDIChild* child = ActiveWithDocument();
    if (!child) return;
    child->Event.ShowToolHint();
    child->UpdateCaption();
}

void CShellToolWindowHost::ShowStatusText(const std::string& text)
{
    if (MainForm) MainForm->StatusBar->Panels(0)->Text = text;
}

NRECT CShellToolWindowHost::NeighbourBounds(TNeighbour window)
{
    const TForm* form = window == kSnapWindow ? static_cast<const TForm*>(FormAlign) : FormObject;
    if (!form) return NRECT();
    const QRect bounds = form->Bounds();
    return NRECT(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

}  // namespace vorn
