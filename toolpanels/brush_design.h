#pragma once
#include <cstdint>
#include <string>

#include "brush/brush_info.h"
#include "foundation/image32.h"

namespace vorn {

// The arithmetic of the brush design dialog, apart from its controls.

// The pressure exponent for a point x of the pressure box (0 <= x < width):
// the left half maps linearly onto 0..1 (at least 0.01, so x = 0 is no
// exponent of 0), the right half onto 1..4.
double PressureControlFromX(int32_t x, int32_t width);
// The pressure box: white, the two guides, the curve output = input^control
// from the bottom-left to the top-right corner, and the exponent's value.
void DrawPressureBox(CImage32& box, double control);

// minR as the percent field shows it: rounded, halves away from zero.
int32_t MinimumPercent(double minR);
// Typed text for the size field: a number becomes size and R, both kept
// within the brush control's 0.25..500. False, leaving the brush, for text
// that is no number.
bool ApplyTypedSize(const std::string& text, CBrushInfo& brush);
// The size field's arrows: the typed size plus or minus 0.5 (`direction`
// +1 or -1), applied as typed; `shown` takes the new field text.
bool StepTypedSize(const std::string& text, int32_t direction, CBrushInfo& brush, std::string& shown);
// Typed text for the minimum field, in percent (fractions allowed), kept
// within 0..100. False, leaving the brush, for text that is no number.
bool ApplyTypedMinimum(const std::string& text, CBrushInfo& brush);

}  // namespace vorn
