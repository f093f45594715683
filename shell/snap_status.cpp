#include "shell/snap_status.h"

#include "shell/ui_text.h"
#include "view/snap_settings.h"

namespace vorn {

namespace {

constexpr uint8_t kBrushLabelText = 32, kShapeLabelText = 40;
// The mode names follow these texts: brush mode m is text 133 + m, shape
// mode m text 138 + m.
constexpr uint8_t kBrushModeTextBase = 133, kShapeModeTextBase = 138;
constexpr uint8_t kBrushModeCount = 5, kShapeModeCount = 3;

std::string ModeName(uint8_t mode, uint8_t count, uint8_t base)
{
    if (mode == 0 || mode > count) return "off";
    return GetUIText(static_cast<uint8_t>(base + mode));
}

}  // namespace

std::string SnapStatusText(const TSnapSettings& snap)
{
    return std::string(GetUIText(kBrushLabelText)) + ": " +
           ModeName(snap.brushSnap, kBrushModeCount, kBrushModeTextBase) + " / " + GetUIText(kShapeLabelText) +
           ": " + ModeName(snap.shapeSnap, kShapeModeCount, kShapeModeTextBase);
}

bool SnapPickEnabled(const TSnapSettings& snap, bool hasDocument)
{
    const bool modeHasPick = snap.brushSnap == kBrushSnapParallel || snap.brushSnap == kBrushSnapRadial ||
                             snap.brushSnap == kBrushSnapCircle;
    return modeHasPick && hasDocument && !snap.picking;
}

}  // namespace vorn
