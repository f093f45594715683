#pragma once
#include <memory>

#include "filters/filter_apply.h"
#include "filters/gui/number_field.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TUpDown;

// Filter > posterise: n levels (2..256) a channel of a 32-bit layer or of
// the ink of an 8-bit layer. The count is typed or stepped and stays from
// one use to the next.
class TFormFilterPoster : public TForm {
public:
    TFormFilterPoster();

    TLabel* Label1;
    TEdit* EditStep;
    TUpDown* UpDownStep;
    TCheckBox* CheckBoxPreview;  // shown only: the preview always runs
    TBitBtn *BitBtnOk, *BitBtnCancel;
    std::unique_ptr<CNumberField> Step;

    TFilterKernels Kernels();
    void Preview(TObject* Sender);
};

extern TFormFilterPoster* FormFilterPoster;

// The dialog with the last count; OK records "Filter (Poster)".
void ShowFilterPoster();

}  // namespace vorn
