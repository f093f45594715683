#pragma once
#include "platform/gui/form.h"
#include "shell/gui/select_width_row.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TStatusBar;

// Select > draw border: where the band lies (the list's index: 0 inside,
// 1 outside, 2 on the border) and its width.
class TFormSelectBorder : public TForm {
public:
    TFormSelectBorder();

    TComboBox* ComboBox;
    TSelectWidthRow WidthRow;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    void UpdateMmLabel() { vorn::UpdateMmLabel(WidthRow); }
};

extern TFormSelectBorder* FormSelectBorder;

// Select > draw border on the active document: the dialog, then on OK one
// undo step "Fill (Border)" painting the band in the foreground colour.
void ShowSelectBorder();

}  // namespace vorn
