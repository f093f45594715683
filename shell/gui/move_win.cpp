/*
 * Builds a dialog that takes a distance in x and y, each with its own unit list. The constructor
 * makes the controls and wires their events; Size holds the figures and units once OnCreate has
 * attached it to the four input controls. Typing and unit changes then go to Size together with
 * the resolution.
 */
#include "shell/gui/move_win.h"

#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormMove* FormMove = nullptr;

namespace {

// The unit lists, in the order of TSizeUnit.
constexpr const char* kUnits[] = {"pixel", "cm", "inch"};

}  // namespace

TFormMove::TFormMove() : TForm(fsNormal)
{
    Name = "FormMove";
    Caption = "移動量";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 220;
    ClientHeight = 112;
    // The two rows alike: a label, the distance and its unit.
    const struct {
        TLabel** label;
        const char* caption;
        TEdit** edit;
        TComboBox** combo;
        int top;
    } rows[] = {{&LabelX, "X", &EditX, &ComboBoxX, 12}, {&LabelY, "Y", &EditY, &ComboBoxY, 40}};
    // Each row holds the addresses of the member pointers, so the loop both creates the controls
    // and fills in LabelX, EditX, ComboBoxX and their Y partners.
    for (const auto& r : rows) {
        TLabel* label = *r.label = new TLabel(this);
        label->SetBounds(12, r.top + 3, 16, 14);
        label->Caption = r.caption;
        TEdit* edit = *r.edit = new TEdit(this);
        edit->SetBounds(32, r.top, 88, 21);
        edit->Text = "0";
        TComboBox* combo = *r.combo = new TComboBox(this, csDropDownList);
        combo->SetBounds(128, r.top, 80, 21);
        for (const char* unit : kUnits) combo->Items->Add(unit);
    }
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(52, 76, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(134, 76, 75, 25);
    OnCreate = [this](TObject*) { Size.Attach(EditX, ComboBoxX, EditY, ComboBoxY); };
    OnActivate = [this](TObject*) {
        EditX->SetFocus();
        EditX->SelectAll();
    };
    // The lambdas read Dpi when they run, so a value set after construction is used.
    TakeTypedText(EditX, [this] { Size.EditXChanged(Dpi); });
    TakeTypedText(EditY, [this] { Size.EditYChanged(Dpi); });
    ComboBoxX->OnSelect = [this](TObject*) { Size.UnitXChanged(Dpi); };
    ComboBoxY->OnSelect = [this](TObject*) { Size.UnitYChanged(Dpi); };
}

}  // namespace vorn
