#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// Reads a number typed into a dialog field with the library's conversion.
// False, with `value` untouched, for empty text and text that is no number.
bool ParseFieldNumber(const std::string& text, double& value);

// The status text that tells the user a field kept its last valid value
// because its text is no number; `field` is the field's caption as shown.
std::string NotANumberMessage(const std::string& field);

// Limits of what the dialogs accept, in pixels: a length or position lies
// within the largest canvas, a line is at least 0 pixels wide.
double ClampLength(double pixels);     // 1 .. largest canvas side
double ClampPosition(double pixels);   // -largest .. largest canvas side
double ClampLineWidth(double pixels);  // 0 .. largest canvas side
// A scale factor, -largest .. largest canvas side: a pixel grows at most to
// the largest canvas, and a point on it stays within 32-bit coordinates.
double ClampScale(double factor);

// Opacity 0..255 as the percent text of the opacity labels: rounded (the
// object dialog) or truncated (the image dialog), then "%".
std::string AlphaPercentRounded(double alpha);
std::string AlphaPercentTruncated(double alpha);

}  // namespace vorn
