#pragma once
#include <cstdint>

#include "platform/gui/form.h"
#include "vector/canvas_info.h"
#include "view/gui/size_edit.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;

// A move distance in x and y, each typed in pixels, centimetres or inches.
// The caller sets Dpi to its document's resolution and the distances
// (Size.SetSize), and after OK reads Size.ValueX and Size.ValueY in pixels.
class TFormMove : public TForm {
public:
    TFormMove();

    TLabel *LabelX, *LabelY;
    TEdit *EditX, *EditY;
    TComboBox *ComboBoxX, *ComboBoxY;
    TBitBtn *BitBtnOk, *BitBtnCancel;

    CSizeEdit Size;
    int32_t Dpi = kDefaultDpi;
};

extern TFormMove* FormMove;

}  // namespace vorn
