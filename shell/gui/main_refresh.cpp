// The main window's refresh dispatcher: the window each refresh bit repaints
// or lays out again.
#include "document/refresh_flags.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/select_range_win.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"

namespace vorn {

void TMainForm::UpdateWindows(uint32_t mask)
{
    DispatchRefresh(mask, *this);
}

bool TMainForm::HasActiveDocument() const
{
    return ActiveChild() != nullptr;
}

namespace {

// The work of each refresh bit: the window it repaints or lays out again,
// skipped while that window does not exist.
struct TRefreshRow {
    uint32_t bit;
    void (*refresh)(TMainForm& main);
};

const TRefreshRow kRefreshRows[] = {
    {UPDATE_VIEW,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) child->Redraw();
     }},
    {UPDATE_VIEW_RESIZE,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) child->FormResize(child);
     }},
    {UPDATE_VIEW_SCROLLBARS,
     [](TMainForm& main) {
         if (TMDIChild* child = main.ActiveChild()) {
             child->View.UpdateScrollRanges();
             child->View.UpdateScrollPositions();
         }
     }},
    {UPDATE_LAYER_SCROLL,
     [](TMainForm&) {
         if (FormLayer) FormLayer->ScrollToActiveLayer();
     }},
    {UPDATE_LAYER_LIST,
     [](TMainForm&) {
         if (FormLayer) {
             FormLayer->RedrawList();
             FormLayer->SyncLayerControls();
         }
     }},
    {UPDATE_LAYER_RESIZE,
     [](TMainForm&) {
         if (FormLayer) {
             FormLayer->FormResize(FormLayer);
             FormLayer->SyncLayerControls();
         }
     }},
    // The bit follows changes made from any window, the tool windows' among
    // them, which pass by the document window's tail: the status names the
    // step the next undo takes back.
    {UPDATE_NAVI,
     [](TMainForm&) {
         if (!FormNavi) return;
         FormNavi->PaintThumbnail();
         FormNavi->UpdateButtons();
     }},
    {UPDATE_NAVI_RESIZE,
     [](TMainForm&) {
         if (FormNavi) FormNavi->FormResize(FormNavi);
     }},
    // The colour-range window pictures the document too: a canvas change
    // clears the range and may turn the canvas, and the window, when shown,
    // must not offer the old marks nor map its clicks through the old size.
    {UPDATE_NAVI_RESIZE,
     [](TMainForm&) {
         if (!FormSelectRange || !FormSelectRange->Visible()) return;
         FormSelectRange->UpdateThumbnail();
         FormSelectRange->DrawThumbnail();
     }},
    {UPDATE_ALIGN,
     [](TMainForm&) {
         if (FormAlign) FormAlign->UpdateStatus();
     }},
    {UPDATE_OBJECT_LIST,
     [](TMainForm&) {
         if (FormObject) FormObject->RefreshList();
     }},
    {UPDATE_OBJECT_RESIZE,
     [](TMainForm&) {
         if (FormObject) FormObject->FormResize(FormObject);
     }},
    {UPDATE_STROKE_ANALYZE,
     [](TMainForm&) {
         if (FormStrokeAnalyze) FormStrokeAnalyze->FormResize(FormStrokeAnalyze);
     }},
    {UPDATE_TOOLBAR,
     [](TMainForm&) {
         if (FormToolbar) FormToolbar->PaintButtons();
         if (FormControl) FormControl->UpdatePreviews();
     }},
    {UPDATE_CONTROL,
     [](TMainForm&) {
         if (FormControl) FormControl->UpdatePreviews();
     }},
    {UPDATE_TOOL,
     [](TMainForm& main) {
         main.NoteToolChange();
         if (FormToolbar) FormToolbar->SelectCurrentTool();
         if (FormBrush) FormBrush->SyncPageWithTool();
     }},
    {UPDATE_BRUSH,
     [](TMainForm&) {
         if (FormBrush) FormBrush->FormResize(FormBrush);
     }},
    {UPDATE_BRUSH_CONTROL,
     [](TMainForm&) {
         if (FormBrushControl) FormBrushControl->RefreshFromBrush();
     }},
    {UPDATE_COLOR,
     [](TMainForm&) {
         if (FormColor) FormColor->Redraw();
     }},
    {UPDATE_PALETTE,
     [](TMainForm&) {
         if (FormColor) FormColor->SyncFromToolColor();
     }},
    {UPDATE_FILLER_LIST,
     [](TMainForm&) {
         if (FormObjectFiller) FormObjectFiller->RedrawList();
     }},
    {UPDATE_FILLER_RESIZE,
     [](TMainForm&) {
         if (FormObjectFiller) FormObjectFiller->FormResize(FormObjectFiller);
     }},
    {UPDATE_SELECT_RANGE,
     [](TMainForm&) {
         if (!FormSelectRange) return;
         if (!FormSelectRange->Visible()) FormSelectRange->Show();
         FormSelectRange->UpdateThumbnail();
         FormSelectRange->DrawThumbnail();
     }},
    // The windows of the other bits join as they are built.
};

}  // namespace

void TMainForm::RefreshBit(uint32_t bit)
{
    for (const TRefreshRow& row : kRefreshRows) {
        if (row.bit == bit) row.refresh(*this);
    }
}

}  // namespace vorn
