/*
 * Connects the brush windows to the main window by filling one shared host with pointers and
 * callbacks.
 */
#include "shell/gui/brush_windows_host.h"

#include "document/manga_engine.h"
#include "shell/gui/childwin.h"
#include "layerpanels/gui/object_win.h"
#include "shell/gui/main.h"
#include "shell/gui/paint_panel_hosts.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_window_host.h"

namespace vorn {

void ConnectBrushWindows()
{
    TBrushWindowHost& host = BrushWindowHost();
    // A borrowed pointer: the unique_ptr in the main window keeps ownership, so replacing that
    // object means connecting again.
    host.control = MainForm->MangaControl.get();
    host.tool = &MainForm->ToolState;
    host.config = &MainForm->Config;
    host.folder = MainForm->ProgramFolder;
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.confirmPendingTransform = [] { return MainForm->ConfirmPendingTransform(); };
    host.input = MainWindowInput();
    // Looks up the active window at each call, so the answer follows a change of document. On
    // false, zoom and dpi are left untouched.
    host.activeDocument = [](double& zoom, double& dpi) {
        TMDIChild* child = MainForm->ActiveChild();
        if (!child || !child->Engine) return false;
        zoom = child->View.info.zoom;
        dpi = child->Engine->dpi;
        return true;
    };
    host.objectWindowOrigin = [](int& left, int& top) {
        if (!FormObject) return false;
        left = FormObject->Bounds().left();
        top = FormObject->Bounds().top();
        return true;
    };
}

}  // namespace vorn
