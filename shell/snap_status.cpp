/*
 * Turns the snap settings into the words and the button state that the snap window shows.
 * SnapStatusText builds the line for one setting, EverySnapStatusText runs it over the mode pairs,
 * and ModeName supplies the mode words for both.
 */
#include "shell/snap_status.h"

#include "shell/ui_text.h"
#include "view/snap_settings.h"

namespace vorn {

namespace {

constexpr uint8_t kBrushModeCount = 5, kShapeModeCount = 3;

// The name of snap mode 1..count, whose texts run from `first` on.
std::string ModeName(uint8_t mode, uint8_t count, uint8_t first)
{
    if (mode == 0 || mode > count) return "off";
    // Names are read by offset, so their text ids have to stay consecutive in mode order: brush
    // mode 3 reads first + 2.
    return GetUIText(static_cast<uint8_t>(first + mode - 1));
}

}  // namespace

std::string SnapStatusText(const TSnapSettings& snap)
{
    return std::string(GetUIText(kTextBrush)) + ": " + ModeName(snap.brushSnap, kBrushModeCount, kTextSnapParallel) +
           " / " + GetUIText(kTextShape) + ": " + ModeName(snap.shapeSnap, kShapeModeCount, kTextSnapGrid);
}

std::vector<std::string> EverySnapStatusText()
{
    std::vector<std::string> texts;
    TSnapSettings snap;
    // Both loops start at 0 to include "off", which gives 6 x 4 = 24 lines.
    for (uint8_t brush = 0; brush <= kBrushModeCount; ++brush) {
        for (uint8_t shape = 0; shape <= kShapeModeCount; ++shape) {
            snap.brushSnap = brush;
            snap.shapeSnap = shape;
            texts.push_back(SnapStatusText(snap));
        }
    }
    return texts;
}

bool SnapPickEnabled(const TSnapSettings& snap, bool hasDocument)
{
    const bool modeHasPick = snap.brushSnap == kBrushSnapParallel || snap.brushSnap == kBrushSnapRadial ||
                             snap.brushSnap == kBrushSnapCircle;
    return modeHasPick && hasDocument && !snap.picking;
}

}  // namespace vorn
