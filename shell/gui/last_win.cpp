/*
 * Finishes start-up from the create handler of a form made after the others. It first settles
 * where the main window stands, because the tool windows are then placed against it, and then
 * brings the panels, the pressure options and the language in line with the state MainForm has
 * loaded. The timers are started last. Without a main window it does nothing.
 */
#include "shell/gui/last_win.h"

#include "platform/gui/menus.h"
#include "platform/gui/screens.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "shell/display_list.h"
#include "shell/gui/main.h"
#include "shell/gui/tool_window_layout.h"
#include "shell/gui/toolbar_win.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/control_win.h"

namespace vorn {

TFormLast* FormLast = nullptr;

TFormLast::TFormLast()
{
    Name = "FormLast";
    Caption = "FormLast";
    ClientWidth = 262;
    ClientHeight = 126;
    OnCreate = Handler(this, &TFormLast::FormCreate);
}

void TFormLast::FormCreate(TObject*)
{
    if (!MainForm) return;
    CDisplayList displays;
    for (const TMonitorRect& m : ListMonitors()) displays.rects.push_back(NRECT(m.x, m.y, m.width, m.height));
    const int cx = MainForm->Left() + MainForm->Width() / 2;
    const int cy = MainForm->Top() + MainForm->Height() / 2;
    // The window counts as lost when its centre is on no monitor, even if an edge still shows:
    // Left 1800 and Width 400 put the centre at 2000, past a lone monitor 1920 wide. The question
    // is asked only then, and any answer but Yes leaves the place alone.
    const bool putBack = !displays.ContainsPoint(cx, cy) && ShowMessageBox(nullptr, GetUIText(kTextResetPlacement),
                                                                           kMbIconInformation, kMbYesNo) == kAnswerYes;
    if (putBack) {
        MainForm->WindowState = wsNormal;
        MainForm->SetBounds(0, 0, GetSystemMetric(kMetricFullScreenWidth), GetSystemMetric(kMetricFullScreenHeight));
        MainForm->FitToAreaWhenFramed = true;
        MainForm->WindowInitItemClick(this);
    }
    // A first start takes the full layout even after a reset. Otherwise a reset skips the fitting
    // below, since WindowInitItemClick has already run for it.
    if (MainForm->FirstStart) {
        // Every window now exists to lean on.
        LayOutToolWindows();
        SettleToolWindowLayout();
    } else if (!putBack) {
        FitMainWindowWhenFramed();
        LayOutUnplacedToolWindows(MainForm->Config);
    }
    KeepToolWindowsOnScreen();
    if (FormBrush) {
        FormBrush->ApplySelectedBrush();
        FormBrush->UpdateNameLabels();
    }
    if (FormToolbar) FormToolbar->SelectButton(0);
    // Without a tablet the pressure options cannot act; their ticks stay.
    if (FormControl) FormControl->EnablePressureOptions(MainForm->TabletPresent);
    ReadSavedLanguage(MainForm->Config, MainForm->Settings);
    MainForm->HelpSaveLangItem->Checked = MainForm->Settings.saveLanguage;
    if (MainForm->Settings.english) {
        MainForm->SwitchToEnglish();
        // Told before the saved language was known.
        MainForm->ShowNoTabletNotice();
    }
    // The main window's constructor left these off, so no tick meets a half-finished layout, even
    // while the question above is open. TimerCapture stays off here.
    MainForm->TimerWatch->Enabled = true;
    MainForm->TimerTablet->Enabled = true;
    MainForm->TimerAnt->Enabled = true;
}

}  // namespace vorn
