#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;

// A scale in x and y in percent. While CheckBox is checked, each field
// copies the other's text as it is typed. The caller sets both texts and the
// caption and reads the two texts after OK.
class TFormZoom : public TForm {
public:
    TFormZoom();

    TLabel *LabelX, *LabelY, *Label1, *Label2;
    TEdit *EditX, *EditY;
    TCheckBox* CheckBox;
    TBitBtn *BitBtnOk, *BitBtnCancel;
};

extern TFormZoom* FormZoom;

}  // namespace vorn
