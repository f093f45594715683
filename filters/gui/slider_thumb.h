#pragma once
#include "foundation/image32.h"
#include "view/multi_track_bar.h"

namespace vorn {

// The thumb picture of the range sliders of the levels and colour balance
// dialogs: a 9 x 19 pointer whose middle column stands on the value, with
// the slider's key colour where the bar shows through.
constexpr int kSliderThumbWidth = 9, kSliderThumbHeight = 19;
CImage32 MakeSliderThumb();

// Gives every thumb of the slider the picture, centred in its height.
void AddSliderThumbs(CMultiTrackBar& slider, const CImage32& thumb);

}  // namespace vorn
