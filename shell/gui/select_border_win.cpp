/*
 * Asks where a border band lies and how wide it is, then paints it along the active document's
 * selection. One form object serves every call, so the placement and width come up as they were
 * last left. The form collects the values; ShowSelectBorder reads them from its controls after OK
 * and runs the edit between BeginProgress and EndProgress.
 */
#include "shell/gui/select_border_win.h"

#include "commands/edit_change.h"
#include "commands/selection_fill.h"
#include "foundation/progress_window.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"

namespace vorn {

TFormSelectBorder* FormSelectBorder = nullptr;

namespace {

// The placements in the order of the list (EditFillBorder's kinds).
constexpr const char* kPlacements[] = {"内側", "外側", "境界線上"};

}  // namespace

TFormSelectBorder::TFormSelectBorder() : TForm(fsNormal)
{
    Name = "FormSelectBorder";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 236;
    ClientHeight = 132;
    ComboBox = new TComboBox(this, csDropDownList);
    ComboBox->SetBounds(12, 12, 112, 21);
    for (const char* placement : kPlacements) ComboBox->Items->Add(placement);
    ComboBox->ItemIndex = 0;
    WidthRow = AddSelectWidthRow(this, 44);
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(68, 80, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(150, 80, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    OnActivate = [this](TObject*) { FocusWidthField(WidthRow); };
}

void ShowSelectBorder()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormSelectBorder || !MainForm->MangaControl) return;
    TFormSelectBorder& form = *FormSelectBorder;
    form.SetCaptionWhole(GetUIText(kTextSelectionBorder));
    // The millimetres depend on the active document's dpi, which may differ from the last showing
    // although the width field has not changed.
    form.UpdateMmLabel();
    if (form.ShowModal() != mrOk) return;
    BeginProgress(false);
    // The list index goes straight in as the kind: the third entry with a width of 5 passes 2 and
    // 5.
    const uint32_t change =
        EditFillBorder(child->Event, MainForm->MangaControl->GetForeColor(), form.ComboBox->ItemIndex(),
                       form.WidthRow.UpDownPixel->Position(), GetProgressCallback());
    child->FormResize(child);
    EndProgress();
    MainForm->UpdateWindows(RefreshForChange(change));
}

}  // namespace vorn
