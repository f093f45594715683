/*
 * Builds the modal dialog that picks a dither pattern and carries the choice between its list and
 * a CDither. The list index serves as the style number both ways, so reordering the entries would
 * change what each one applies.
 */
#include "document/gui/dither_win.h"

#include "document/dither.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormDither* FormDither = nullptr;

TFormDither::TFormDither() : TForm(fsNormal)
{
    Name = "FormDither";
    Caption = "ディザ設定";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    ClientWidth = 216;
    ClientHeight = 96;

    Label1 = new TLabel(this);
    Label1->SetBounds(12, 16, 40, 12);
    Label1->Caption = "スタイル";

    ComboBoxStyle = new TComboBox(this, csDropDownList);
    ComboBoxStyle->SetBounds(60, 13, 145, 20);
    for (const char* style : {"順列 (4x4)", "横ライン (4x4)", "縦ライン (4x4)"}) ComboBoxStyle->Items->Add(style);
    ComboBoxStyle->ItemIndex = 0;

    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(48, 44, 75, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(130, 44, 75, 25);

    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
}

bool EditDitherStyle(TFormDither* form, CDither& dither)
{
    if (!form) return false;
    form->ComboBoxStyle->ItemIndex = static_cast<int>(dither.style);
    // Leaving by anything but OK returns before SetStyle, so the dither keeps its style.
    if (form->ShowModal() != mrOk) return false;
    const int chosen = form->ComboBoxStyle->ItemIndex();
    // A negative index means no entry is selected, which is no style to apply.
    if (chosen < 0) return false;
    dither.SetStyle(chosen);
    return true;
}

}  // namespace vorn
