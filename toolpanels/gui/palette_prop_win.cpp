/*
 * Runs a modal dialog that edits one palette entry as text. Edit copies the entry into the fields,
 * shows the form and parses the fields back into a copy, so the caller's entry changes only once
 * that parse succeeds. The OK button runs the same parse beforehand and closes the form only when
 * it passes.
 */
#include "toolpanels/gui/palette_prop_win.h"

#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"

namespace vorn {

TFormPaletteProp* FormPaletteProp = nullptr;

namespace {

TEdit* MakeEdit(TForm* form, int x, int y, int w, const char* name)
{
    auto* edit = new TEdit(form);
    edit->Name = name;
    edit->SetBounds(x, y, w, 21);
    return edit;
}

TLabel* MakeLabel(TForm* form, int x, int y, const char* caption)
{
    auto* label = new TLabel(form);
    label->SetBounds(x, y, 40, 14);
    label->Caption = caption;
    return label;
}

}  // namespace

TFormPaletteProp::TFormPaletteProp()
{
    Name = "FormPaletteProp";
    Caption = "パレット情報";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 220;
    ClientHeight = 128;
    LabelName = MakeLabel(this, 8, 12, "名前");
    EditName = MakeEdit(this, 48, 8, 164, "EditName");
    EditName->MaxLength = kMaxPaletteNameChars;
    LabelR = MakeLabel(this, 8, 44, "R");
    EditR = MakeEdit(this, 24, 40, 40, "EditR");
    LabelG = MakeLabel(this, 76, 44, "G");
    EditG = MakeEdit(this, 92, 40, 40, "EditG");
    LabelB = MakeLabel(this, 144, 44, "B");
    EditB = MakeEdit(this, 160, 40, 40, "EditB");
    // Filler only: Edit calls ShowEntry before the form is shown, which replaces these texts.
    for (TEdit* e : {EditR, EditG, EditB}) e->Text = "255";
    BitBtnOk = new TBitBtn(this);
    BitBtnOk->Kind = bkOK;
    BitBtnOk->ModalResult = mrNone;  // the click handler decides
    BitBtnOk->SetBounds(40, 88, 75, 25);
    BitBtnOk->OnClick = Handler(this, &TFormPaletteProp::BitBtnOkClick);
    BitBtnCancel = new TBitBtn(this);
    BitBtnCancel->Kind = bkCancel;
    BitBtnCancel->SetBounds(128, 88, 75, 25);
    OnActivate = Handler(this, &TFormPaletteProp::FormActivate);
}

void TFormPaletteProp::FormActivate(TObject*)
{
    // Only when the dialog comes up: the dialog is active again after each
    // message about a bad component, and that field keeps the focus then.
    if (!focusNameOnActivate_) return;
    focusNameOnActivate_ = false;
    EditName->SetFocus();
    EditName->SelectAll();
}

void TFormPaletteProp::ShowEntry(const CMangaPalette& entry)
{
    const TPaletteEntryTexts texts = EntryTexts(entry);
    EditName->Text = texts.name;
    EditR->Text = texts.r;
    EditG->Text = texts.g;
    EditB->Text = texts.b;
}

bool TFormPaletteProp::ReadEntry(CMangaPalette& in_out_entry)
{
    const TPaletteEntryTexts texts{EditName->Text(), EditR->Text(), EditG->Text(), EditB->Text()};
    const TPaletteEntryField bad = ReadEntryTexts(texts, in_out_entry);
    if (bad == kEntryOk) return true;
    // The result of the parse indexes both tables, so their order has to match TPaletteEntryField.
    // Slot 0 belongs to no field. For a bad green value, the message reads "G : 0 - 255" and EditG
    // gets the focus.
    TEdit* const fields[] = {nullptr, EditR, EditG, EditB};
    const char* const names[] = {"", "R", "G", "B"};
    ShowMessageBox(this, std::string(names[bad]) + " : 0 - 255", kMbIconWarning, kMbOk);
    fields[bad]->SetFocus();
    return false;
}

void TFormPaletteProp::BitBtnOkClick(TObject*)
{
    // A scratch entry: the click only checks the texts, and Edit reads them again after the form
    // has closed.
    CMangaPalette probe;
    if (ReadEntry(probe)) ModalResult = mrOk;
}

bool TFormPaletteProp::Edit(CMangaPalette& in_out_entry)
{
    ShowEntry(in_out_entry);
    // Set before ShowModal, because FormActivate runs while the form is up and uses the flag once.
    focusNameOnActivate_ = true;
    if (ShowModal() != mrOk) return false;
    // Read again: a prepared answer returns without the OK button's check.
    CMangaPalette entry = in_out_entry;
    // Fills the local copy, so a failure here leaves the caller's entry untouched.
    if (!ReadEntry(entry)) return false;
    in_out_entry = entry;
    return true;
}

}  // namespace vorn
