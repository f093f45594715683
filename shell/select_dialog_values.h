#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// The numbers the selection dialogs show and store, apart from the dialogs.

// Limits of the width asked by the grow, shrink, blur and border dialogs.
constexpr int32_t kMinSelectWidth = 1, kMaxSelectWidth = 100;

// The width in millimetres beside the width field: "( 0.04 mm )" for one
// pixel at 600 dpi, two decimals. `dpi` must be a valid resolution.
std::string WidthMmText(int32_t pixels, int dpi);

// Limits of the stored opacity of the coloured selection mask.
constexpr uint8_t kMinMaskOpacity = 16, kMaxMaskOpacity = 240;

// The mask opacity the slider's value stores: truncated, then held within
// kMinMaskOpacity .. kMaxMaskOpacity.
uint8_t MaskOpacityFromSlider(double value);

// The slider's value as its label shows it: truncated, in decimal.
std::string MaskOpacityLabel(double value);

}  // namespace vorn
