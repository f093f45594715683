// The main window's tool windows: their top kept below the menu bar, their
// default layout, showing and hiding them together, and whether one of the
// program's own windows is active.
#include <QApplication>
#include <QMenuBar>

#include <algorithm>

#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/tool_window_focus.h"
#include "platform/tick_clock.h"
#include "shell/gui/align_win.h"
#include "shell/gui/analyze_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/tool_window_layout.h"
#include "shell/gui/toolbar_win.h"
#include "shell/timer_rules.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"

namespace vorn {

// Places the tool windows, shows or hides them together, and decides whether key presses count as
// shortcuts. ToolWindowsShown holds which way the next toggle goes, and each window's own wanted
// flag decides whether it comes back. The watch timer asks KeysAreShortcuts, which builds on
// IsOwnWindowActive, before it calls ToggleToolWindows. The lowest top allowed lies 8 pixels under
// the menu bar: with the window at 100 and a bar of 24, a y of 90 becomes 132, while 200 stays.
int TMainForm::ClampToolWindowTop(int y) const
{
    const int menu = MainMenu && MainMenu->Bar() ? MainMenu->Bar()->sizeHint().height() : 0;
    return std::max(y, Place().y() + menu + 8);
}

void TMainForm::WindowInitItemClick(TObject*)
{
    LayOutToolWindows();
    SettleToolWindowLayout();
    if (FormAnalyze) FormAnalyze->ResetPosition();
    if (FormStrokeAnalyze) FormStrokeAnalyze->ResetPosition();
    RefreshAfterCommand();
}

void TMainForm::ToggleToolWindows()
{
    const uint32_t now = GetTickMs();
    // A refused call leaves the stored tick alone, so the guard time runs from the last toggle
    // that took effect.
    if (!GuardPassed(now, ToolWindowsToggleTick, kToolWindowToggleGuardMs)) return;
    {
        CWait wait;
        struct TToolWindow {
            TForm* form;
            bool wanted;
        };
        // The pointer is tested before its flag is read, so a window that does not exist gives
        // false instead of being dereferenced.
        const TToolWindow windows[] = {{FormNavi, FormNavi && FormNavi->wantVisible},
                                       {FormLayer, FormLayer && FormLayer->WantVisible},
                                       {FormToolbar, FormToolbar && FormToolbar->wantVisible},
                                       {FormAlign, FormAlign && FormAlign->wantVisible},
                                       {FormColor, FormColor && FormColor->wantVisible},
                                       {FormObject, FormObject && FormObject->wantVisible},
                                       {FormBrush, FormBrush && FormBrush->wantVisible},
                                       {FormBrushControl, FormBrushControl && FormBrushControl->wantVisible},
                                       {FormControl, FormControl && FormControl->wantVisible},
                                       {FormPalette, FormPalette && FormPalette->wantVisible}};
        for (const TToolWindow& w : windows) {
            if (!w.form) continue;
            // Hiding takes each existing window in the table, wanted or not; showing brings back
            // just the wanted ones.
            if (ToolWindowsShown)
                w.form->Hide();
            else if (w.wanted)
                w.form->Show();
        }
        // The flag still has its old value here, so this is the showing case: the focus returns to
        // the document after the panels have appeared.
        if (!ToolWindowsShown) {
            if (TMDIChild* child = ActiveChild()) child->SetFocus();
        }
    }
    ToolWindowsShown = !ToolWindowsShown;
    ToolWindowsToggleTick = now;
}

bool TMainForm::IsOwnWindowActive() const
{
    // Qt gives null when none of this application's windows is active, as when another program is
    // in front.
    const QWidget* active = QApplication::activeWindow();
    if (!active) return false;
    for (const QWidget* own : {static_cast<const QWidget*>(this), static_cast<const QWidget*>(FormNavi),
                               static_cast<const QWidget*>(FormLayer), static_cast<const QWidget*>(FormToolbar),
                               static_cast<const QWidget*>(FormAlign), static_cast<const QWidget*>(FormColor),
                               static_cast<const QWidget*>(FormObjectFiller), static_cast<const QWidget*>(FormObject),
                               static_cast<const QWidget*>(FormBrush), static_cast<const QWidget*>(FormBrushControl),
                               static_cast<const QWidget*>(FormControl), static_cast<const QWidget*>(FormPalette)}) {
        // Compares top-level windows, so a panel embedded in another window counts through the
        // window that holds it.
        if (own && active == own->window()) return true;
    }
    // A window outside the list, such as a dialog, ends here, which turns the shortcuts off while
    // it is active.
    return false;
}

bool TMainForm::KeysAreShortcuts() const
{
    // Both conditions are needed: an active tool window may have its focus in a field where the
    // keys are text.
    return IsOwnWindowActive() && !TakesTyping(QApplication::focusWidget());
}

}  // namespace vorn
