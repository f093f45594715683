/*
 * Answers the object window's questions from the active document window, the main window and the
 * shell's dialogs. Documents are handed out as a window id with borrowed pointers to the engine
 * and undo, so they hold only as long as their document window. The questions are modal: they
 * write the caller's variables only when an answer is accepted, and a dialog that is not made
 * counts as cancelled.
 */
#include "shell/gui/shell_object_host.h"

#include <QMenuBar>

#include <algorithm>

#include "document/manga_engine.h"
#include "filters/gui/filter_level_win.h"
#include "foundation/xml_access.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/move_win.h"
#include "shell/gui/open_preview_win.h"
#include "shell/gui/scanner_choice_win.h"
#include "shell/gui/zoom_win.h"
#include "shell/twain_acquire.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

// A window without an engine gives the same empty value as no window, so callers have one case to
// test.
TClipDocument ClipDocumentOf(TMDIChild* child)
{
    if (!child || !child->Engine) return TClipDocument();
    return {child->WindowId, child->Engine.get(), &child->Undo};
}

// One file chosen in an open dialog with preview of the kind.
template <class TDialog>
bool AskOpenPath(const std::string& filter, std::string& path)
{
    TDialog ask;
    ask.Owner = MainForm;
    ask.Filter = filter;
    if (!ask.Execute() || ask.FileName.empty()) return false;
    path = ask.FileName;
    return true;
}

// Only the ok flag of StringToDouble matters here; the number itself is dropped.
bool IsNumber(const std::string& text)
{
    bool ok = !text.empty();
    StringToDouble(text, &ok);
    return ok;
}

}  // namespace

TClipDocument CShellObjectHost::GetActiveClipDocument()
{
    return ClipDocumentOf(ActiveDocumentWindow());
}

TClipDocuments CShellObjectHost::GetOpenDocuments()
{
    TClipDocuments open;
    if (!MainForm) return open;
    for (TMDIChild* child : MainForm->DocumentWindows()) {
        if (child->Engine) open.push_back(ClipDocumentOf(child));
    }
    return open;
}

int CShellObjectHost::ShowMessage(const std::string& text, int icon, int buttons)
{
    // The box belongs to the document window when there is one, else to the main window.
    TForm* owner = ActiveDocumentWindow();
    return ShowMessageBox(owner ? owner : MainForm, text, icon, buttons);
}

void CShellObjectHost::GetDefaultPlace(int width, int height, int& left, int& top)
{
    left = top = 0;
    if (!MainForm) return;
    const QRect main = MainForm->Place();
    // The window's right edge touches the layer window.
    left = (FormLayer ? FormLayer->Bounds().x() : main.x() + main.width()) - width;
    // The bottom edge ends 4 pixels above the status bar: with the main window at y 0 and 1000
    // high, a window 300 high and a status bar of 20, this asks for 0 + 1000 - 300 - 20 - 4 = 676,
    // which the clamp may still change.
    top = MainForm->ClampToolWindowTop(main.y() + main.height() - height - MainForm->StatusBar->Height() - 4);
}

// Leaves x and y as they were on cancel and on kAskNotNumber. The texts are checked after the
// dialog has closed, so it is up to the caller to report a bad number or ask again.
TAskResult CShellObjectHost::AskMove(int dpi, double& x, double& y)
{
    if (!FormMove) return kAskCancel;
    FormMove->Dpi = dpi;
    // Each run starts from a zero move but keeps the units chosen last time.
    FormMove->Size.SetSize(FormMove->Size.UnitX, FormMove->Size.UnitY, 0, 0, dpi);
    if (FormMove->ShowModal() != mrOk) return kAskCancel;
    if (!IsNumber(FormMove->EditX->Text) || !IsNumber(FormMove->EditY->Text)) return kAskNotNumber;
    // The values follow the texts as they are typed; read them once more.
    FormMove->Size.EditXChanged(dpi);
    FormMove->Size.EditYChanged(dpi);
    x = FormMove->Size.ValueX;
    y = FormMove->Size.ValueY;
    return kAskOk;
}

// Hands back the texts as typed, with no number check as in AskMove; the caller has to parse them.
TAskResult CShellObjectHost::AskZoom(const std::string& caption, std::string& x, std::string& y)
{
    if (!FormZoom) return kAskCancel;
    FormZoom->SetCaptionWhole(caption);
    FormZoom->EditX->Text = x;
    FormZoom->EditY->Text = y;
    if (FormZoom->ShowModal() != mrOk) return kAskCancel;
    x = FormZoom->EditX->Text;
    y = FormZoom->EditY->Text;
    return kAskOk;
}

bool CShellObjectHost::AskImageFile(std::string& path)
{
    return AskOpenPath<TFormOpenPreview>(CMangaSystem::GetImageFilter(vorn::GetUIText(kTextImageFiles)), path);
}

bool CShellObjectHost::AskVectorLayerFile(std::string& path)
{
    return AskOpenPath<TFormOpenPreviewGFX>("RVL (*.rvl)|*.rvl", path);
}

bool CShellObjectHost::AskVectorLayerSavePath(std::string& path)
{
    TSaveDialog ask;
    ask.Owner = MainForm;
    ask.Filter = "RVLファイル (*.rvl)|*.rvl";
    ask.FilterIndex = 0;
    ask.DefaultExt = "rvl";
    // An empty name counts as a cancel, so on true the path is not empty.
    if (!ask.Execute() || ask.FileName.empty()) return false;
    path = ask.FileName;
    return true;
}

bool CShellObjectHost::AcquireScan(CImage32& image32, CImage8& image8, CImage1& image1, int32_t& depth, int32_t& dpi)
{
    // The chooser is passed in as a callback, which keeps the dialog and its owner window out of
    // the acquire code.
    return AcquireTwainImage([](const std::vector<std::string>& names) { return ChooseScanner(MainForm, names); },
                             image32, image8, image1, depth, dpi);
}

void CShellObjectHost::ShowLevels()
{
    ShowFilterLevel();
}

void CShellObjectHost::EditLayerHalftone(int layerIndex)
{
    if (FormLayer) FormLayer->EditHalftone(layerIndex);
}

}  // namespace vorn
