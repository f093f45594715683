/*
 * Builds the dialog that asks how a PSD is to be saved, and runs it. The constructor lays out the
 * controls; AskPsdSaveOptions shows that same form for each question, so ticks carry over, and
 * reads the boxes only after OK.
 */
#include "imageio/gui/psd_option_win.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "platform/gui/std_controls.h"

namespace vorn {

TFormPSDOption* FormPSDOption = nullptr;

TFormPSDOption::TFormPSDOption() : TForm(fsNormal)
{
    Name = "FormPSDOption";
    Caption = "PSD保存オプション";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 216;
    ClientHeight = 98;

    CheckBoxCompress = new TCheckBox(this);
    CheckBoxCompress->SetBounds(8, 12, 200, 17);
    CheckBoxCompress->Caption = "圧縮 (PackBits)";
    CheckBoxCompress->Checked = true;

    CheckBoxColor = new TCheckBox(this);
    CheckBoxColor->SetBounds(8, 36, 200, 17);
    CheckBoxColor->Caption = "1/8bppレイヤーの色情報を無視する";
    CheckBoxColor->Checked = false;

    // The captions take what the system font needs, and the dialog grows
    // with them.
    for (TCheckBox* box : {CheckBoxCompress, CheckBoxColor}) box->Width = std::max(box->Width(), box->sizeHint().width());
    // The last 8 is a right margin equal to the left one: a box 200 wide gives 8 + 200 + 8 = 216,
    // the starting width, so only a wider box enlarges the dialog.
    ClientWidth = std::max(ClientWidth(), CheckBoxColor->Left() + CheckBoxColor->Width() + 8);

    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(16, 64, 93, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(112, 64, 89, 25);
}

bool AskPsdSaveOptions(TFormPSDOption* form, const CMangaEngine& engine, bool* compress, bool* ignoreColour)
{
    if (!form) return false;
    form->CheckBoxColor->Enabled = engine.HasColoredMonoLayer();
    // On any other result both outputs keep the caller's values.
    if (form->ShowModal() != mrOk) return false;
    *compress = form->CheckBoxCompress->Checked();
    *ignoreColour = form->CheckBoxColor->Checked();
    return true;
}

}  // namespace vorn
