// The main window's pen reader: reopening it, and its messages shown in
// the status bar.
#include <cstdio>

#include "platform/gui/application.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/tablet_input.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/ui_text.h"

namespace vorn {

bool TMainForm::ResetTabletContext()
{
    TMDIChild* child = ActiveChild();
    if (child && child->Event.stroke.stroking) return false;
    CWait wait;
    Tablet.Reopen(Settings.tabletMode);
    return true;
}

void TMainForm::ShowNoTabletNotice()
{
    if (!TabletPresent) StatusBar->Panels(0)->Text = GetUIText(kTextNoTablet);
}

void TMainForm::FileTabletInitItemClick(TObject*)
{
    if (!ResetTabletContext()) return;
    StatusBar->Panels(0)->Text =
        std::string(GetUIText(kTextTabletInitialized)) + " (#" + std::to_string(Tablet.context) + ")";
}

void TMainForm::TabletMessageHook(TMsg& Msg, bool& Handled)
{
    EndLostPresses(Msg);
    if (Msg.message != kWtPacket && Msg.message != kWtProximity) return;
    // The drawing document's controller (the one holding the button, else
    // the active one) reads the packet into its stroke at the position of
    // the pen's newest report in the canvas's coordinates (the window layer
    // posts one message per report, so position and pressure belong to one
    // sample); without a document the reader keeps up with the pen by
    // itself.
    TMDIChild* child = DocumentWindowWithButtonHeld();
    if (!child) child = ActiveChild();
    if (child) {
        const TTabletPacket& last = GetTabletInput().Last();
        const TPoint p =
            child->PaintBoxView->ScreenToClient(TPoint{static_cast<int>(last.x), static_cast<int>(last.y)});
        child->TabletMessage(Msg.message, Msg.wParam, Msg.lParam, p.X, p.Y, Handled);
    } else {
        Tablet.HandleMessage(Msg.message, Msg.wParam, Msg.lParam);
    }
    const CTabletInput& pen = GetTabletInput();
    if (!pen.DeviceFound()) return;
    SetStatusText(1, PenStatusText(pen.PenInRange(), pen.Last()));
}

std::string PenStatusText(bool inRange, const TTabletPacket& packet)
{
    if (!inRange) return GetUIText(kTextPenNotRecognised);
    char pressure[32], altitude[32];
    std::snprintf(pressure, sizeof pressure, "%.3f", packet.pressure);
    std::snprintf(altitude, sizeof altitude, "%.3f", packet.altitude);
    return std::string(GetUIText(kTextTabletInfo)) + " :  p " + pressure + " x " +
           std::to_string(static_cast<int>(packet.x)) + " y " + std::to_string(static_cast<int>(packet.y)) + " alt " +
           altitude;
}

}  // namespace vorn
