/*
 * Carries the tool windows' requests to the active document window, the main window and the other
 * tool windows. Requests on the document go through ActiveWithDocument and do nothing, or return
 * null, without an engine. Mirror, undo and redo run the main window's menu handlers, so a tool
 * window's button and the menu share one path.
 */
#include "shell/gui/shell_tool_window_host.h"

#include <QRect>

#include "brush/manga_control.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

namespace {

// Narrows the active window to one with an engine, so the callers below need a single null test.
TMDIChild* ActiveWithDocument()
{
    TMDIChild* child = ActiveDocumentWindow();
    return child && child->Engine ? child : nullptr;
}

}  // namespace

NRECT CShellToolWindowHost::NeighbourBounds(TNeighbour window)
{
    // The enum value indexes this array directly, so its order must match TNeighbour. The array is
    // built on each call because the form pointers are globals that may be null or change.
    const TForm* const neighbours[kNeighbourCount] = {FormAlign, FormObject, FormNavi};
    const TForm* form = neighbours[window];
    if (!form) return NRECT();
    const QRect bounds = form->Bounds();
    return NRECT(bounds.x(), bounds.y(), bounds.width(), bounds.height());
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
    // The handler is called with its own menu item as sender, as on a click; an item without a
    // handler is skipped.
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

void CShellToolWindowHost::RedrawBrushPreviews()
{
    if (FormBrush) FormBrush->Redraw();
    if (FormBrushControl) FormBrushControl->Redraw();
}

void CShellToolWindowHost::ShowToolHint()
{
    TMDIChild* child = ActiveWithDocument();
    if (!child) return;
    // The caption is refreshed after the hint, in that order.
    child->Event.ShowToolHint();
    child->UpdateCaption();
}

void CShellToolWindowHost::ShowStatusText(const std::string& text)
{
    if (MainForm) MainForm->StatusBar->Panels(0)->Text = text;
}

void CShellToolWindowHost::ColourChanged()
{
    // The palette needs the current colour and so the tool settings; the previews below are
    // refreshed even when those are missing.
    if (FormPalette && MainForm && MainForm->MangaControl)
        FormPalette->SyncToColour(MainForm->MangaControl->GetForeColor());
    if (FormControl) FormControl->UpdatePreviews();
}

}  // namespace vorn
