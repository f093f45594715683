#pragma once
#include <memory>

#include "filters/gui/number_field.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TLabel;
class TUpDown;

// Filter > colour reduction of a whole 32-bit layer to 2..256 colours,
// typed, picked from the list or stepped; the count stays between uses.
class TFormFilterReduction : public TForm {
public:
    TFormFilterReduction();

    TLabel* Label1;
    TComboBox* ComboBoxColor;
    TUpDown* UpDown;
    std::unique_ptr<CNumberField> Colours;
    TBitBtn *BitBtnOk, *BitBtnCancel;
};

extern TFormFilterReduction* FormFilterReduction;

// The dialog, then on OK the layer's colours reduced as the one undo step
// "Filter (Color Reduction)" under a progress window.
void ShowFilterReduction();

}  // namespace vorn
