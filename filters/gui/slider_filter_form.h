#pragma once
#include "filters/filter_apply.h"
#include "filters/gui/slider_row.h"

namespace vorn {

// A filter dialog of three track bars (hue, saturation and value; the
// channel scales): every change and the first show write the positions into
// their labels and preview the filter.
class TFormSliderFilter : public TForm {
public:
    static constexpr int kRows = 3;

    TSliderRow Rows[kRows];
    TBitBtn *BitBtnOk = nullptr, *BitBtnCancel = nullptr;

    // The kernels with the positions as they are now.
    virtual TFilterKernels Kernels() const = 0;
    // Sets every track bar without a preview (the show runs one).
    void SetPositions(int position);
    void SliderChange(TObject* Sender);

protected:
    bool quiet_ = false;
    TFormSliderFilter(const char* name, const char* caption, int width, int height, const TSliderSetup (&setups)[kRows]);
};

}  // namespace vorn
