#pragma once
#include "filters/colour_filters.h"
#include "filters/filter_apply.h"
#include "platform/gui/form.h"
#include "view/multi_track_bar.h"

namespace vorn {

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TStatusBar;

// The amounts of the three balance sliders (-255..255 each: cyan..red,
// magenta..green, yellow..blue) and the mode.
TFilterBalanceParam BalanceParamFromSliders(double cyanRed, double magentaGreen, double yellowBlue, int32_t mode);

// Filter > colour balance of a 32-bit layer: three sliders push the middle
// tones towards red or cyan, green or magenta, blue or yellow; unless
// several channels are allowed, moving one returns the others to 0.
class TFormFilterBalance : public TForm {
public:
    static constexpr int kSliders = 3;

    TFormFilterBalance();

    TEdit* Edits[kSliders];
    TCheckBox* CheckBox;  // "多チャンネル操作": several sliders at once
    TComboBox* ComboBoxType;
    TButton* Button1;  // reset
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;
    CMultiTrackBar Sliders[kSliders];

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Mode "合成", every thumb at 0 and no drag on.
    void Reset();
    TFilterBalanceParam GetParam() const;
    TFilterKernels Kernels() const;
    void ShowValues();
    void Preview();
};

extern TFormFilterBalance* FormFilterBalance;

// The dialog reset; OK records "Filter (Balance)".
void ShowFilterBalance();

}  // namespace vorn
