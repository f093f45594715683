#include "shell/gui/brush_windows_host.h"

#include "document/manga_engine.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_window_host.h"

namespace vorn {

namespace {

// FIXME: the object window is not built yet; until it is, the brush window's
// default place is where the object window will stand, below the top-right
// corner of the main window.
constexpr int kObjectWindowWidth = 212, kObjectWindowTop = 420;

}  // namespace

void ConnectBrushWindows()
{
    TBrushWindowHost& host = BrushWindowHost();
    host.control = MainForm->MangaControl.get();
    host.tool = &MainForm->ToolState;
    host.config = &MainForm->Config;
    host.folder = MainForm->ProgramFolder;
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.confirmPendingTransform = [] { return MainForm->ConfirmPendingTransform(); };
    host.keyDown = [](uint16_t key) { MainForm->ForwardKeyDown(key); };
    host.keyUp = [](uint16_t key) { MainForm->ForwardKeyUp(key); };
    host.wheel = [](int delta) {
        TMDIChild* child = MainForm->ActiveChild();
        if (!child) return;
        bool handled = false;
        if (delta < 0) child->FormMouseWheelDown(child, {}, {}, handled);
        else child->FormMouseWheelUp(child, {}, {}, handled);
    };
    host.activeDocument = [](double& zoom, double& dpi) {
        TMDIChild* child = MainForm->ActiveChild();
        if (!child || !child->Engine) return false;
        zoom = child->View.info.zoom;
        dpi = child->Engine->dpi;
        return true;
    };
    host.objectWindowOrigin = [](int& left, int& top) {
        left = MainForm->Left() + MainForm->Width() - kObjectWindowWidth;
        top = MainForm->Top() + kObjectWindowTop;
        return true;
    };
}

}  // namespace vorn
