// The main window's timers: the watch tick, the pointer tracking of the tool
// windows and the marching ants.
#include <QMenuBar>

#include <cmath>

#include "commands/clipboard_exchange.h"
#include "document/manga_engine.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/timer.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/select_range_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/timer_rules.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

// Three timer handlers do the window's periodic work on the active document, which may be absent.
// The watch tick polls shortcuts, records a frame, brings the tool windows over to a newly active
// document, and then does postponed layer work once the timer rules call it due. LastActiveChild
// carries the last document seen from tick to tick, and its change triggers the switch. The tablet
// tick follows the pointer over the panels and scrolls the document, and the ant tick draws the
// selection outline and adjusts its own pace.
void TMainForm::TimerWatchTimer(TObject*)
{
    PollShortcutsWhenIdle();
    RecordFrame();
    TMDIChild* child = ActiveChild();
    // A document that is not ready ends the tick before LastActiveChild is set, so the switch is
    // still noticed on a later tick. Having no document does not end it: the panels must then let
    // go of the old one.
    if (child && !child->Ready) return;
    // Tick returns a mask of refresh bits, which UpdateWindows hands out to the windows.
    if (child) UpdateWindows(child->Event.Tick(child->PaintBoxView->Surface()));
    if (KeysAreShortcuts()) {
        // A held Tab can arrive on several ticks; the guard time inside ToggleToolWindows keeps
        // the windows from flickering.
        if (TakeKeyPressOrHeld(kVkTab)) ToggleToolWindows();
        PollEditShortcutKeys();
    } else {
        // Presses made while typing or in another program are discarded here, so that they do not
        // act as shortcuts later.
        DropShortcutPresses();
    }
    // Runs once per switch, including the one to no document, where child is null and only the
    // panels are refreshed.
    if (child != LastActiveChild) {
        CWait wait;
        if (child) {
            child->Event.Reset(true);
            child->FormResize(child);
        }
        if (FormObject) {
            FormObject->FormResize(FormObject);
            FormObject->StatusBar->SimpleText = "";
        }
        // Its rows, double clicks and Delete are the new document's fills.
        if (FormObjectFiller) FormObjectFiller->FormResize(FormObjectFiller);
        if (FormNavi) {
            FormNavi->UpdateToolBar();
            FormNavi->FormResize(FormNavi);
        }
        if (FormColor) FormColor->PickColorAtMark();
        if (FormToolbar) FormToolbar->PaintButtons();
        if (FormControl) {
            FormControl->UpdatePreviews();
            FormControl->ApplyLineWidth();
        }
        if (FormAlign) {
            // A direction or centre pick belongs to the view it was started
            // on: carried over, the next document's first press would only
            // end it, and its button would stay off.
            FormAlign->snap.picking = false;
            FormAlign->UpdateStatus();
        }
        if (FormLayer) {
            FormLayer->FormResize(FormLayer);
            FormLayer->SyncLayerControls();
            FormLayer->UpdateMemoryStatus();
        }
        if (FormBrush) FormBrush->Redraw();
        if (FormBrushControl) {
            FormBrushControl->Redraw();
            FormBrushControl->ShowValue(kBarSize);
        }
        // Its clicks and OK act on the active document: it shows that one's
        // colour range, not the one it was opened on.
        if (FormSelectRange && FormSelectRange->Visible()) {
            FormSelectRange->UpdateThumbnail();
            FormSelectRange->DrawThumbnail();
        }
        LastActiveChild = child;
    }
    if (!child || !child->Engine) return;
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    if (!layer) return;
    // Read once, so that the rules below judge the same moment. The histogram note also measures
    // from here, so a pre-edit catch-up in the same tick is part of its milliseconds.
    const uint32_t now = GetTickMs();
    if (child->Engine->IsPreEditDue() &&
        PreEditCatchUpDue(now, layer->changedTime, IsEngineBusy(), child->Event.buttonDown)) {
        static_cast<void>(child->Engine->CatchUpPreEdit());  // else taken by the next stroke
    }
    // The memory line and the lists are refreshed after the histogram, so that they show the new
    // state. Only the two layer kinds tested below get a note with the time taken.
    if (HistogramDue(now, layer->changedTime, layer->changed, IsEngineBusy(), child->Event.buttonDown)) {
        CWait wait;
        layer->UpdateHistogram();
        if (FormLayer) {
            FormLayer->UpdateMemoryStatus();
            FormLayer->RedrawList();
        }
        if (FormObject) {
            FormObject->RefreshList();
            if (layer->kind == kLayer32 || layer->kind == kLayer8)
                FormObject->StatusBar->SimpleText =
                    "Histogram updated (" + std::to_string(GetTickMs() - now) + " [ms])";
        }
    }
    // The empty text is tested first, so an already cleared status bar is not written again on
    // each tick.
    if (FormObject && !FormObject->StatusBar->SimpleText().empty() &&
        HistogramNoteExpired(now, layer->changedTime, layer->changed, child->Event.buttonDown))
        FormObject->StatusBar->SimpleText = "";
    // A settled selection is counted into the layer window's memory line.
    CMangaSelect* selection = child->Engine->GetActiveSelection();
    // Clearing the changed flag that the rule reads keeps the same selection from being counted
    // again on the next tick.
    if (selection &&
        HistogramDue(now, selection->changedTime, selection->changed, IsEngineBusy(), child->Event.buttonDown)) {
        CWait wait;
        selection->SetChanged(false);
        if (FormLayer) FormLayer->UpdateMemoryStatus();
    }
    if (FormNavi && NaviThumbnailDue(now, layer->changedTime, layer->kind == kLayerVector, child->Event.buttonDown))
        FormNavi->RefreshDirtyThumbnail();
}

void TMainForm::TimerTabletTimer(TObject*)
{
    // The panels are tracked even without a document; only the last two calls need one.
    if (FormObject) FormObject->TrackHover();
    if (FormLayer) FormLayer->TrackHover();
    if (FormBrush) FormBrush->TrackHover();
    if (FormBrushControl) FormBrushControl->TrackHover();
    TMDIChild* child = ActiveChild();
    if (FormPalette) FormPalette->TrackHover();
    if (!child) return;
    child->UpdateMouseInside();
    child->AutoScroll();
}

void TMainForm::TimerAntTimer(TObject*)
{
    TMDIChild* child = ActiveChild();
    // No ants are drawn during a stroke. AntsPhase stands still meanwhile, so the pattern goes on
    // from where it stopped.
    if (!child || child->Event.stroke.stroking) return;
    const uint32_t t0 = GetTickMs();
    // Rounds to the nearest pixel, halves upwards, on both sides of zero: 2.5 gives 3, -2.5 gives
    // -2 and -2.6 gives -3. A plain cast would cut towards zero.
    const int dx = static_cast<int>(std::floor(child->Event.DragDeltaX() + 0.5));
    const int dy = static_cast<int>(std::floor(child->Event.DragDeltaY() + 0.5));
    child->View.DrawAnts(child->PaintBoxView->Surface(), static_cast<int>(AntsPhase++), dx, dy);
    // The time this drawing took decides the next interval, which is assigned only when it differs
    // from the current one.
    const uint32_t interval = AntsIntervalFor(GetTickMs() - t0);
    if (TimerAnt->Interval() != static_cast<int>(interval)) TimerAnt->Interval = static_cast<int>(interval);
}

}  // namespace vorn
