#pragma once
#include "platform/gui/form.h"
#include "shell/gui/select_width_row.h"

namespace vorn {

class TBitBtn;
class TStatusBar;

// The width asked by Select > grow, shrink and Gaussian blur, captioned by
// the command that shows it.
class TFormSelectExtend : public TForm {
public:
    TFormSelectExtend();

    TSelectWidthRow WidthRow;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    void UpdateMmLabel() { vorn::UpdateMmLabel(WidthRow); }
};

extern TFormSelectExtend* FormSelectExtend;

// Select > grow, shrink and Gaussian blur of the active document's
// selection by the width asked: one undo step ("Select (Extend)",
// "Select (Shrink)", "Select (Gauss)") on OK, nothing on Cancel or without
// a document.
void ShowSelectExtend();
void ShowSelectShrink();
void ShowSelectGauss();

}  // namespace vorn
