#include "shell/gui/shell_layer_host.h"

#include "foundation/text_convert.h"
#include "layerpanels/gui/layer_window_host.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

bool AskLayerSize(int dpi, double& width, double& height)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormResample) return false;
    TFormResample& form = *FormResample;
    form.Updating = true;
    form.Document = child->Engine.get();
    form.SizeEdit.SetSize(kUnitPixel, kUnitPixel, width, height, dpi);
    form.Updating = false;
    form.Caption = GetUIText(kTextLayerResize);
    form.EditDpi->Text = IntToString(dpi);
    form.EditDpi->Enabled = false;
    const bool ok = form.ShowModal() == mrOk;
    form.Document = nullptr;
    form.EditDpi->Enabled = true;
    if (!ok) return false;
    width = form.SizeEdit.ValueX;
    height = form.SizeEdit.ValueY;
    return true;
}

bool AskAreaRadius(uint8_t captionText, int32_t& pixels)
{
    if (!ActiveDocumentWindow() || !FormSelectExtend) return false;
    TFormSelectExtend& form = *FormSelectExtend;
    form.Caption = GetUIText(captionText);
    form.UpdateMmLabel();
    if (form.ShowModal() != mrOk) return false;
    pixels = form.WidthRow.UpDownPixel->Position();
    return true;
}

}  // namespace

void InstallLayerWindowHost()
{
    TLayerWindowHost& host = LayerWindowHost();
    host.activeDocument = []() -> CMangaEvent* {
        TMDIChild* child = ActiveDocumentWindow();
        return child && child->Engine ? &child->Event : nullptr;
    };
    host.updateWindows = [](uint32_t mask) {
        if (MainForm) MainForm->UpdateWindows(mask);
    };
    host.confirmPendingTransform = [] { return !MainForm || MainForm->ConfirmPendingTransform(); };
    host.forwardKeyDown = [](uint16_t key) {
        if (MainForm) MainForm->ForwardKeyDown(key);
    };
    host.forwardKeyUp = [](uint16_t key) {
        if (MainForm) MainForm->ForwardKeyUp(key);
    };
    host.wheelDocument = [](bool down) {
        TMDIChild* child = ActiveDocumentWindow();
        if (!child) return;
        if (down) child->ZoomIn();
        else child->ZoomOut();
    };
    host.resizeDocumentWindows = [] {
        if (MainForm) MainForm->ResizeDocumentWindows();
    };
    host.centerDocumentOn = [](double x, double y) {
        TMDIChild* child = ActiveDocumentWindow();
        if (child) child->View.ZoomAt(child->PaintBoxView->Surface(), x, y, true);
    };
    host.config = []() -> CConfigFile* { return MainForm ? &MainForm->Config : nullptr; };
    host.mainWindowPlace = [] {
        TMainWindowPlace place;
        if (!MainForm) return place;
        place.left = MainForm->Left();
        place.top = MainForm->Top();
        place.width = MainForm->Width();
        place.height = MainForm->Height();
        place.statusBarHeight = MainForm->StatusBar->Height();
        return place;
    };
    host.clampToolWindowTop = [](int top) { return MainForm ? MainForm->ClampToolWindowTop(top) : top; };
    host.uiText = [](uint8_t id) { return std::string(GetUIText(id)); };
    host.foreColor = [] { return MainForm ? MainForm->MangaControl->GetForeColor() : 0xFF000000u; };
    host.askLayerSize = AskLayerSize;
    host.askAreaRadius = AskAreaRadius;
}

void RemoveLayerWindowHost() { LayerWindowHost() = TLayerWindowHost(); }

}  // namespace vorn
