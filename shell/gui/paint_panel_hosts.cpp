#include "shell/gui/paint_panel_hosts.h"

#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/texture_library_page.h"
#include "platform/gui/application.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/palette_win.h"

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

}  // namespace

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

void InstallColorWindowHost()
{
    TColorWindowHost host;
    host.toolSettings = []() -> CMangaControl* { return MainForm ? MainForm->MangaControl.get() : nullptr; };
    host.strokeInProgress = [] {
        const TMDIChild* child = ActiveDocumentWindow();
        return child && child->Event.stroke.stroking;
    };
    host.input = MainWindowInput();
    host.colourChanged = [] {
        if (FormPalette && MainForm && MainForm->MangaControl)
            FormPalette->SyncToColour(MainForm->MangaControl->GetForeColor());
        if (FormControl) FormControl->UpdatePreviews();
    };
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
    host.objectWindowVisible = [] { return FormObject && FormObject->Visible(); };
    host.objectWindow = []() -> const TForm* { return FormObject; };
    host.updateWindows = [](uint32_t mask) {
        if (MainForm) MainForm->UpdateWindows(mask);
    };
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.input = MainWindowInput();
    host.config = []() -> CConfigFile* { return MainForm ? &MainForm->Config : nullptr; };
    SetObjectFillerHost(host);
}

void InstallTexturePage()
{
    if (!FormBrush || !MainForm) return;
    TTexturePageHost host;
    host.programFolder = MainForm->ProgramFolder;
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.activeController = []() -> CMangaEvent* {
        TMDIChild* child = ActiveDocumentWindow();
        return child && child->Engine ? &child->Event : nullptr;
    };
    host.activeDocumentPath = []() -> std::string {
        TMDIChild* child = ActiveDocumentWindow();
        return child && child->Engine ? child->Engine->GetFilePath() : std::string();
    };
    host.redrawDocument = [] {
        if (TMDIChild* child = ActiveDocumentWindow()) child->Redraw();
    };
    host.afterPaste = [] {
        if (TMDIChild* child = ActiveDocumentWindow()) child->FormResize(child);
        if (MainForm) MainForm->UpdateWindows(UPDATE_NAVI_RESIZE);
    };
    host.redrawOwner = [] {
        if (FormBrush) FormBrush->FormResize(FormBrush);
    };
    host.pumpMessages = [] { Application->ProcessMessages(); };
    FormBrush->SetTexturePage(
        std::make_unique<CTexturePage>(FormBrush, FormBrush->PanelTexture, FormBrush->TextureItem, host));
}

CTexturePage* ChosenTexturePage()
{
    auto* page = FormBrush ? dynamic_cast<CTexturePage*>(FormBrush->TexturePage()) : nullptr;
    return page && page->library.Selected() ? page : nullptr;
}

}  // namespace vorn
