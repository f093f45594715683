/*
 * Keeps the paste dialog's values within their ranges and converts them to the units a paste
 * takes. Typed text and drags change the fields, the labels show the offset negated, and Param
 * builds the paste record from them. The fields are public, so density and scale are clamped again
 * on the way into the record.
 */
#include "toolpanels/texture_paste_settings.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_text.h"
#include "foundation/numeric.h"

namespace vorn {

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

int32_t TTexturePasteSettings::Density255() const
{
    return static_cast<int32_t>(RoundHalfAway(std::clamp(density, 0.0, 100.0) * 255.0 / kMaxDensity));
}

void TTexturePasteSettings::ResetDensityHueScale()
{
    density = kMaxDensity;
    densityStep = kMaxDensity;
    hue = 0;
    scale = kMinScale;
}

void TTexturePasteSettings::ResetAll()
{
    ResetDensityHueScale();
    angle = 0;
    angleStep = 0;
    offsetX = offsetY = 0;
}

bool TTexturePasteSettings::TypeDensity(const std::string& text)
{
    int32_t v = 0;
    if (!ParseWholeNumber(text, v)) return false;
    // Typing 0 leaves the up-down at 1 but the bar at 0; the paste uses the bar's value.
    densityStep = Clamp(v, kMinDensityStep, kMaxDensity);
    density = Clamp(v, 0, kMaxDensity);
    return true;
}

bool TTexturePasteSettings::TypeAngle(const std::string& text)
{
    int32_t v = 0;
    if (!ParseWholeNumber(text, v)) return false;
    angleStep = Clamp(v, kMinAngle, kMaxAngle);
    angle = angleStep;
    return true;
}

bool TTexturePasteSettings::TypeScale(const std::string& text)
{
    int32_t v = 0;
    if (!ParseWholeNumber(text, v)) return false;
    scale = Clamp(v, kMinScale, kMaxScale);
    return true;
}

void TTexturePasteSettings::DragOffset(int32_t dx, int32_t dy, double zoom)
{
    // The texture's axes are turned by the angle, so the drag is turned back first. At 90 degrees
    // and zoom 2, a drag of (10, 0) becomes (0, -5), and offsetY grows by 5.
    const double t = -angle * kPi / 180.0;
    double x = dx * std::cos(t) - dy * std::sin(t);
    double y = dx * std::sin(t) + dy * std::cos(t);
    if (zoom > 0) {
        x /= zoom;
        y /= zoom;
    }
    offsetX -= x;
    offsetY -= y;
}

std::string TTexturePasteSettings::LabelX() const
{
    return "X : " + std::to_string(static_cast<int32_t>(-offsetX));
}

std::string TTexturePasteSettings::LabelY() const
{
    return "Y : " + std::to_string(static_cast<int32_t>(-offsetY));
}

TTexturePasteParam TTexturePasteSettings::Param(bool bilinear) const
{
    TTexturePasteParam param;
    param.density = Density255();
    // The cast drops the fraction towards zero, so 3.7 gives 3 and -3.7 gives -3.
    param.offsetX = static_cast<int32_t>(offsetX);
    param.offsetY = static_cast<int32_t>(offsetY);
    param.hue = hue;
    param.zoom = Clamp(scale, kMinScale, kMaxScale);
    param.angle = angle / 360.0 * 2.0 * kPi;
    param.bilinear = bilinear ? 1 : 0;
    return param;
}

bool IsLargePaste(int32_t width, int32_t height)
{
    // One side is widened before multiplying, since 65536 x 65536 would overflow 32 bits. 2048 x
    // 2048 just reaches the limit.
    return static_cast<int64_t>(width) * height >= kLargePastePixels;
}

std::string LargePasteQuestion(int32_t width, int32_t height)
{
    return "広範囲に貼り付けますが宜しいですか？\n\n" + std::to_string(width) + " * " + std::to_string(height) +
           " pixel";
}

}  // namespace vorn
