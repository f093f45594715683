#include "shell/gui/paint_panel_hosts.h"

#include "layerpanels/gui/object_filler_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/navi_win.h"

namespace vorn {

namespace {

// The active document window's wheel handlers, as if the wheel turned there.
void WheelActiveDocument(bool up)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child) return;
    bool handled = false;
    if (up) child->FormMouseWheelUp(child, TShiftState{}, TPoint{}, handled);
    else child->FormMouseWheelDown(child, TShiftState{}, TPoint{}, handled);
}

// Keys to the main window's shortcuts, the wheel to the active document.
TToolWindowInput MainWindowInput()
{
    TToolWindowInput input;
    input.keyDown = [](uint16_t key) {
        if (MainForm) MainForm->ForwardKeyDown(key);
    };
    input.keyUp = [](uint16_t key) {
        if (MainForm) MainForm->ForwardKeyUp(key);
    };
    input.wheel = WheelActiveDocument;
    return input;
}

}  // namespace

void InstallColorWindowHost()
{
    TColorWindowHost host;
    host.toolSettings = []() -> CMangaControl* { return MainForm ? MainForm->MangaControl.get() : nullptr; };
    host.strokeInProgress = [] {
        const TMDIChild* child = ActiveDocumentWindow();
        return child && child->Event.stroke.stroking;
    };
    host.input = MainWindowInput();
    host.navigatorPlace = []() -> QRect { return FormNavi ? FormNavi->Bounds() : QRect(); };
    host.config = []() -> CConfigFile* { return MainForm ? &MainForm->Config : nullptr; };
    SetColorWindowHost(host);
}

void InstallObjectFillerHost()
{
    TObjectFillerHost host;
    host.target = [] {
        TFillerTarget target;
        if (TMDIChild* child = ActiveDocumentWindow()) {
            target.document = child->Engine.get();
            target.view = &child->View;
            target.undo = GetActiveUndo();
        }
        return target;
    };
    // FIXME: the object window is not built yet; until it is, the fill
    // window follows the object alone and stands at the main window's
    // top-right corner.
    host.objectWindowVisible = [] { return true; };
    host.objectWindowPlace = []() -> QRect {
        if (!MainForm) return QRect();
        const QRect main = MainForm->Place();
        return QRect(main.right() - 211, main.top() + 400, 211, 200);
    };
    host.updateWindows = [](uint32_t mask) {
        if (MainForm) MainForm->UpdateWindows(mask);
    };
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.input = MainWindowInput();
    host.config = []() -> CConfigFile* { return MainForm ? &MainForm->Config : nullptr; };
    SetObjectFillerHost(host);
}

}  // namespace vorn
