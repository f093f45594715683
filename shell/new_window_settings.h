#pragma once
#include <cstdint>

#include "foundation/pixel.h"
#include "vector/canvas_info.h"

namespace vorn {

class CConfigFile;

// What the new-canvas dialog remembers between runs, in the section
// "NewWindow" of the settings store.
struct TNewWindowSettings {
    static constexpr int32_t kDefaultSide = 2000;
    static constexpr int32_t kDefaultLayer = 2;  // 32 bit
    static constexpr int32_t kLayerKinds = 4;    // 1 bit, 8 bit, 32 bit, vector
    static constexpr int32_t kBackgroundChoices = 2;  // transparent, coloured

    int32_t unitX = 0, unitY = 0;  // pixel, cm, inch
    int32_t width = kDefaultSide, height = kDefaultSide;  // pixels
    int32_t dpi = kDefaultDpi;
    int32_t layer = kDefaultLayer;
    int32_t alpha = 0;  // 1: a background in `colour`
    TBpp32 colour = 0xFFFFFFFF;  // always opaque
};

constexpr const char* kNewWindowSection = "NewWindow";

// Reads the section. A key that is missing, or whose number lies outside
// what the dialog can show (a resolution of 0 or below among them), keeps
// its default.
void LoadNewWindowSettings(const CConfigFile& config, TNewWindowSettings& settings);

// Writes the section; `dpiValid` false (the resolution field held no valid
// resolution) leaves the stored "Dpi" key as it was.
void SaveNewWindowSettings(CConfigFile& config, const TNewWindowSettings& settings, bool dpiValid);

}  // namespace vorn
