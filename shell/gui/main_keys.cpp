// The main window's keys: keys forwarded from the tool windows and the
// tool and brush shortcuts polled while no document window has the focus.
#include "platform/gui/paint_box.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/timer_rules.h"
#include "shell/tool_buttons.h"
#include "shell/tool_shortcuts.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "view/key_sequence.h"
#include "view/view_change.h"

namespace vorn {

// The document's event handler sees the key before the shortcuts are polled, and the cursor is
// read back after it because the key may have changed it. Returns what PollToolShortcuts returns:
// 1 while a button is held in the document, otherwise 0. With no active document it returns 0 and
// polls nothing.
int TMainForm::ForwardKeyDown(uint16_t key)
{
    TMDIChild* child = ActiveChild();
    if (!child) return 0;
    UpdateWindows(child->Event.KeyDown(child->PaintBoxView->Surface(), key));
    child->SetCursorKind(child->Event.GetCursorKind());
    child->UpdateCaption();
    return PollToolShortcuts();
}

void TMainForm::ForwardKeyUp(uint16_t key)
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    UpdateWindows(child->Event.KeyUp(child->PaintBoxView->Surface(), key));
    child->SetCursorKind(child->Event.GetCursorKind());
    child->UpdateCaption();
    if (FormNavi) FormNavi->UpdateButtons();
}

// Reads the keys' present state, not the key that was forwarded. It does not test the guard time
// itself; PollShortcutsWhenIdle does so before calling.
int TMainForm::PollToolShortcuts()
{
    // No tool changes under a pressed button: the gesture keeps its tool.
    if (TMDIChild* child = ActiveChild(); child && child->Event.buttonDown) return 1;
    if (!MangaControl) return 0;
    uint32_t mask = 0;
    // With Ctrl held, C belongs to the Edit menu's copy items, so it must not step the correction
    // too.
    if (FormControl && IsKeyDown('C') && !IsKeyDown(kVkControl)) {
        FormControl->StepBrushCorrection();
        mask |= RefreshForView(kViewTool);
    }
    mask |= ApplyBrushStepKeys();
    mask |= ApplyToolShortcutKeys(ToolState, *MangaControl);
    if (mask != 0) {
        UpdateWindows(mask);
        // RunEditShortcut tests the same tick, so a tool or brush change also holds back Insert
        // and Delete for the guard time.
        LastShortcutTick = GetTickMs();
    }
    return 0;
}

uint32_t TMainForm::ApplyBrushStepKeys()
{
    if (!FormBrush) return 0;
    uint32_t mask = 0;
    if (IsBracketOpenKey()) {
        FormBrush->SelectPreviousBrush();
        mask |= RefreshForView(kViewBrush);
    }
    if (IsBracketCloseKey()) {
        FormBrush->SelectNextBrush();
        mask |= RefreshForView(kViewBrush);
    }
    return mask;
}

// Points clicked so far belong to the tool that was left, so they are dropped in every document
// window, not just the active one. Calls with an unchanged tool button return early and leave the
// points alone.
void TMainForm::NoteToolChange()
{
    const int tool = CurrentToolButton(ToolState);
    if (tool == LastToolButton) return;
    LastToolButton = tool;
    for (TMDIChild* child : DocumentWindows()) {
        if (child->Event.clickPoints.empty()) continue;
        child->Event.clickPoints.clear();
        child->Redraw();
    }
}

void TMainForm::DropShortcutPresses()
{
    for (int key : {kVkTab, kVkInsert, kVkDelete}) TakeKeyPress(key);
}

// Covers the case ForwardKeyDown leaves out, when there is no document to take the key. The guard
// keeps a held key from acting again on each poll.
void TMainForm::PollShortcutsWhenIdle()
{
    if (KeysAreShortcuts() && DocumentWindows().empty() &&
        GuardPassed(GetTickMs(), LastShortcutTick, kShortcutGuardMs)) {
        PollToolShortcuts();
    }
}

}  // namespace vorn
