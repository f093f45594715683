#pragma once
#include <cstdint>
#include <memory>

#include "filters/filter_apply.h"
#include "filters/gui/delayed_preview.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TLabel;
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
    TBitBtn *BitBtn1, *BitBtn2;
    CDelayedPreview Delayed;

    double GetSigma() const;
    // The sigma in the row's value label.
    void ShowSigma();
    // The kernels at a sigma scaled to the preview's level.
    TFilterKernels Kernels(double scale) const;
    void Preview();
    void FormShow(TObject* Sender);
};

extern TFormFilterGauss* FormFilterGauss;

// The dialog; OK records "Filter (Gauss)".
void ShowFilterGauss();

}  // namespace vorn
