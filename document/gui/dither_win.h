#pragma once
#include "platform/gui/form.h"

namespace vorn {

class CDither;
class TBitBtn;
class TComboBox;
class TLabel;
class TStatusBar;

// The dither style dialog of a 1-bit layer.
class TFormDither : public TForm {
public:
    TFormDither();

    TLabel* Label1;
    TComboBox* ComboBoxStyle;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TStatusBar* StatusBar;
};

extern TFormDither* FormDither;

// Shows the dialog for a layer's dither pattern; on OK the chosen style is
// applied. True when it was applied (the caller then refreshes the object
// window).
bool EditDitherStyle(TFormDither* form, CDither& dither);

}  // namespace vorn
