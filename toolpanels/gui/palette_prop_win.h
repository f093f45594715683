#pragma once
#include "platform/gui/form.h"
#include "toolpanels/palette_entry.h"

namespace vorn {

class TBitBtn;
class TEdit;
class TLabel;

// The palette entry dialog: a swatch's name and its red, green and blue.
// OK keeps the dialog open, naming the field, while a component is no
// number from 0 to 255.
class TFormPaletteProp : public TForm {
public:
    TFormPaletteProp();

    TLabel* LabelName;
    TLabel* LabelR;
    TLabel* LabelG;
    TLabel* LabelB;
    TEdit* EditName;
    TEdit* EditR;
    TEdit* EditG;
    TEdit* EditB;
    TBitBtn* BitBtnOk;
    TBitBtn* BitBtnCancel;

    // The first activation of each showing focuses the name, all selected.
    void FormActivate(TObject* Sender);
    // Fills the fields from an entry.
    void ShowEntry(const CMangaPalette& entry);
    // The fields into the entry; a bad component is said in a message box
    // (naming its field), focused, and the entry is left as it was.
    bool ReadEntry(CMangaPalette& in_out_entry);
    // Shows the dialog on an entry; true, with the entry changed, on OK.
    bool Edit(CMangaPalette& in_out_entry);

private:
    void BitBtnOkClick(TObject* Sender);

    bool focusNameOnActivate_ = false;
};

extern TFormPaletteProp* FormPaletteProp;

}  // namespace vorn
