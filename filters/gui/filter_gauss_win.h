#pragma once
#include <cstdint>

#include "filters/filter_apply.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TLabel;
class TTimer;
class TTrackBar;

// Filter > Gaussian blur: sigma (position + 1) x 0.2, 0.2 to 20.2. The
// canvas preview follows half a second after the slider last moved.
class TFormFilterGauss : public TForm {
public:
    static constexpr int kStartPosition = 2;
    static constexpr uint32_t kSettleMs = 500;

    TFormFilterGauss();

    TLabel *Label2, *LabelPixel;
    TTrackBar* TrackBarValue;
    TCheckBox* CheckBoxPreview;
    TTimer* TimerUpdate;
    TBitBtn *BitBtn1, *BitBtn2;
    uint32_t LastChange = 0;
    int LastPreviewed = kStartPosition;

    double GetSigma() const;
    // The kernels at a sigma scaled to the preview's level.
    TFilterKernels Kernels(double scale) const;
    void Preview();
    void FormShow(TObject* Sender);
    void TimerUpdateTimer(TObject* Sender);
};

extern TFormFilterGauss* FormFilterGauss;

// The dialog; OK records "Filter (Gauss)".
void ShowFilterGauss();

}  // namespace vorn
