/*
 * Lets layer windows ask for a size or a radius through the shell's shared modal dialogs, and
 * passes layout and centring requests on to the document windows. Each question fills the dialog,
 * blocks in ShowModal and writes the caller's values only on OK. A missing dialog or document
 * window answers like a cancel.
 */
#include "shell/gui/shell_layer_host.h"

#include "foundation/text_convert.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/ui_text.h"

namespace vorn {

bool CShellLayerHost::AskLayerSize(int dpi, double& width, double& height)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormResample) return false;
    TFormResample& form = *FormResample;
    // Updating stays raised while the size is filled in from code and drops before the user can
    // type.
    form.Updating = true;
    form.Document = child->Engine.get();
    form.SizeEdit.SetSize(kUnitPixel, kUnitPixel, width, height, dpi);
    form.Updating = false;
    form.SetCaptionWhole(GetUIText(kTextLayerResize));
    form.EditDpi->Text = IntToString(dpi);
    form.EditDpi->Enabled = false;
    const bool ok = form.ShowModal() == mrOk;
    // The form is reused after this call, so the borrowed document pointer and the dpi lock are
    // undone before the result is checked, on cancel too.
    form.Document = nullptr;
    form.EditDpi->Enabled = true;
    if (!ok) return false;
    width = form.SizeEdit.ValueX;
    height = form.SizeEdit.ValueY;
    return true;
}

bool CShellLayerHost::AskAreaRadius(uint8_t captionText, int32_t& pixels)
{
    if (!ActiveDocumentWindow() || !FormSelectExtend) return false;
    TFormSelectExtend& form = *FormSelectExtend;
    form.SetCaptionWhole(GetUIText(captionText));
    form.UpdateMmLabel();
    if (form.ShowModal() != mrOk) return false;
    pixels = form.WidthRow.UpDownPixel->Position();
    return true;
}

bool CShellLayerHost::LongOperationRuns() { return IsProgressWindowVisible(); }

void CShellLayerHost::ResizeDocumentWindows()
{
    if (MainForm) MainForm->ResizeDocumentWindows();
}

void CShellLayerHost::CenterDocumentOn(double x, double y)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (child) child->View.ZoomAt(child->PaintBoxView->Surface(), x, y, true);
}

}  // namespace vorn
