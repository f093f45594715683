/*
 * Grows, shrinks or blurs the active document's selection by a width asked in one shared dialog.
 * The three entry points differ in the caption and the edit function they hand to
 * RunSelectEdgeCommand, which holds the common path: check for a document, prepare and show the
 * form, run the edit, lay the window out again.
 */
#include "shell/gui/select_extend_win.h"

#include "commands/select_edge.h"
#include "foundation/progress_window.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"

namespace vorn {

TFormSelectExtend* FormSelectExtend = nullptr;

namespace {

using TSelectEdgeCommand = void (*)(CEditContext&, int32_t, const TProgressProc&);

// The dialog under the caption, then the command with the width on OK.
void RunSelectEdgeCommand(uint8_t caption, TSelectEdgeCommand command)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormSelectExtend) return;
    TFormSelectExtend& form = *FormSelectExtend;
    // The same form serves three commands, so the caption is set at each opening; the width stays
    // as the last command left it.
    form.SetCaptionWhole(GetUIText(caption));
    form.UpdateMmLabel();
    if (form.ShowModal() != mrOk) return;
    BeginProgress(false);
    command(child->Event, form.WidthRow.UpDownPixel->Position(), GetProgressCallback());
    child->FormResize(child);
    EndProgress();
}

}  // namespace

TFormSelectExtend::TFormSelectExtend() : TForm(fsNormal)
{
    Name = "FormSelectExtend";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 236;
    ClientHeight = 104;
    WidthRow = AddSelectWidthRow(this, 14);
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(68, 50, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(150, 50, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    // WidthRow is read through this when the form activates, so the handler works with the row
    // assigned above.
    OnActivate = [this](TObject*) { FocusWidthField(WidthRow); };
}

void ShowSelectExtend()
{
    RunSelectEdgeCommand(kTextExtendSelection, EditSelectExtend);
}
void ShowSelectShrink()
{
    RunSelectEdgeCommand(kTextShrinkSelection, EditSelectShrink);
}
void ShowSelectGauss()
{
    RunSelectEdgeCommand(kTextBlurSelection, EditSelectGauss);
}

}  // namespace vorn
