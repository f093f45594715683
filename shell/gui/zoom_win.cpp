/*
 * Builds the dialog's controls once, in the constructor, and ties the two percentage fields
 * together so that an even scale needs only one of them typed. Ticking the box copies nothing by
 * itself; the next typed change does, and the field typed in last wins.
 */
#include "shell/gui/zoom_win.h"

#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormZoom* FormZoom = nullptr;

TFormZoom::TFormZoom() : TForm(fsNormal)
{
    Name = "FormZoom";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 200;
    ClientHeight = 132;
    // The two rows alike: a label, the percentage and "%".
    const struct {
        TLabel** label;
        const char* caption;
        TEdit** edit;
        TLabel** percent;
        int top;
    } rows[] = {{&LabelX, "X", &EditX, &Label1, 12}, {&LabelY, "Y", &EditY, &Label2, 40}};
    // The table holds the addresses of the member pointers, so the loop fills the members
    // themselves. Labels sit 3 pixels below the top of their field: 15 beside 12, 43 beside 40.
    for (const auto& r : rows) {
        TLabel* label = *r.label = new TLabel(this);
        label->SetBounds(12, r.top + 3, 16, 14);
        label->Caption = r.caption;
        TEdit* edit = *r.edit = new TEdit(this);
        edit->SetBounds(32, r.top, 72, 21);
        edit->Text = "100";
        TLabel* percent = *r.percent = new TLabel(this);
        percent->SetBounds(110, r.top + 3, 16, 14);
        percent->Caption = "%";
    }
    CheckBox = new TCheckBox(this);
    CheckBox->SetBounds(12, 68, 176, 17);
    CheckBox->Caption = "縦横比を合わせる";
    CheckBox->Checked = true;
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(32, 96, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(114, 96, 75, 25);
    // At each activation the X text is selected whole, so that typing replaces it.
    OnActivate = [this](TObject*) {
        EditX->SetFocus();
        EditX->SelectAll();
    };
    TakeTypedText(EditX, [this] {
        if (CheckBox->Checked()) EditY->Text = EditX->Text();
    });
    TakeTypedText(EditY, [this] {
        if (CheckBox->Checked()) EditX->Text = EditY->Text();
    });
}

}  // namespace vorn
