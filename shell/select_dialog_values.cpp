/*
 * Converts selection dialog values into label texts and a stored opacity.
 */
#include "shell/select_dialog_values.h"

#include <algorithm>

#include "foundation/numeric.h"
#include "foundation/text_convert.h"

namespace vorn {

namespace {

constexpr double kMmPerCm = 10.0;
constexpr int kMmDecimals = 2;

}  // namespace

std::string WidthMmText(int32_t pixels, int dpi)
{
    // 60 pixels at 600 dpi are 0.254 cm, shown as 2.54 mm.
    return "( " + DoubleToStringFixed(PixelToCm(pixels, dpi) * kMmPerCm, kMmDecimals) + " mm )";
}

uint8_t MaskOpacityFromSlider(double value)
{
    // Held before the cast, since a value such as 300 does not fit in 8 bits.
    const double held = std::clamp(value, static_cast<double>(kMinMaskOpacity), static_cast<double>(kMaxMaskOpacity));
    return static_cast<uint8_t>(held);
}

std::string MaskOpacityLabel(double value) { return IntToString(static_cast<int32_t>(value)); }

}  // namespace vorn
