#pragma once
#include <string>
#include <vector>

namespace vorn {

struct TSnapSettings;

// The snap window's status line in the current language: "ブラシ: off /
// 図形: off" at start, "Brush: Parallel / Shape: Grid" in English with
// parallel and grid snap. "off" is the same in both languages.
std::string SnapStatusText(const TSnapSettings& snap);

// The status line of every pair of brush and shape modes, in the current
// language: the texts the window must have room for.
std::vector<std::string> EverySnapStatusText();

// Whether the centre/direction button can start a pick: a brush mode with
// a direction or centre (parallel, radial, concentric), a document window
// and no pick running.
bool SnapPickEnabled(const TSnapSettings& snap, bool hasDocument);

}  // namespace vorn
