#pragma once
#include <cstdint>
#include <string>

#include "brush/texture_paste.h"

namespace vorn {

// The settings of a texture paste as the paste dialog holds them between
// pastes: density in percent, hue shift and angle in degrees, a whole-number
// scale and the texture's offset in image pixels along its own axes.
struct TTexturePasteSettings {
    static constexpr int kMinDensityStep = 1, kMaxDensity = 100;
    static constexpr int kMaxHue = 360;
    static constexpr int kMinAngle = -180, kMaxAngle = 180;
    static constexpr int kMinScale = 1, kMaxScale = 1024;

    double density = kMaxDensity;    // the density bar, 0..100
    int32_t densityStep = kMaxDensity;  // its up-down, 1..100
    double hue = 0;                  // 0..360
    double angle = 0;                // the angle bar, -180..180
    int32_t angleStep = 0;           // its up-down
    int32_t scale = kMinScale;       // 1..1024
    double offsetX = 0, offsetY = 0;

    // The density scaled to 0..255, rounded half away from zero (50 % is 128).
    int32_t Density255() const;
    // After another texture is loaded: density 100, hue 0, scale 1; angle
    // and offset stay.
    void ResetDensityHueScale();
    // Every setting back to its start, angle and offset too.
    void ResetAll();
    // Typed texts: an integer is clamped to the control's range (the
    // density's up-down to 1..100, its bar to 0..100); text that is no
    // integer changes nothing and gives false.
    bool TypeDensity(const std::string& text);
    bool TypeAngle(const std::string& text);
    bool TypeScale(const std::string& text);
    // A drag of (dx, dy) window pixels in the texture picture: turned back
    // by the angle and, with a document (zoom > 0), divided by its zoom, it
    // moves the offset the other way.
    void DragOffset(int32_t dx, int32_t dy, double zoom);
    // "X : " and "Y : " with the negated offset, truncated.
    std::string LabelX() const;
    std::string LabelY() const;
    // The paste record of these settings: density, truncated position, hue,
    // zoom, angle in radians and the sampling.
    TTexturePasteParam Param(bool bilinear) const;
};

// A paste of this many pixels or more is confirmed first.
constexpr int64_t kLargePastePixels = 4194304;
bool IsLargePaste(int32_t width, int32_t height);
// The question before a large paste: "... pixel" with the size.
std::string LargePasteQuestion(int32_t width, int32_t height);

}  // namespace vorn
