#pragma once
#include "filters/gui/slider_filter_form.h"

namespace vorn {

// Filter > channel: scales red, green and blue of a 32-bit layer by
// 0..255 / 255 each.
class TFormFilterChannel : public TFormSliderFilter {
public:
    TFormFilterChannel();
    TTrackBar *TrackBarR, *TrackBarG, *TrackBarB;
    TFilterKernels Kernels() const override;
};

extern TFormFilterChannel* FormFilterChannel;

// The dialog with every scale at 255; OK records "Filter (Channel)".
void ShowFilterChannel();

}  // namespace vorn
