#pragma once
#include "filters/gui/slider_filter_form.h"

namespace vorn {

// Filter > hue, saturation and value: turns the hue by 0..360 degrees and
// reduces saturation and value by 0..99 percent, on 32-bit layers.
class TFormFilterHSV : public TFormSliderFilter {
public:
    TFormFilterHSV();
    TTrackBar *TrackBarH, *TrackBarS, *TrackBarV;
    TFilterKernels Kernels() const override;
};

extern TFormFilterHSV* FormFilterHSV;

// The dialog with every track bar at 0; OK records "Filter (HSV)".
void ShowFilterHSV();

}  // namespace vorn
