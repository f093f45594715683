#pragma once
#include <cstdint>

#include "brush/stroke_analyzer.h"
#include "foundation/image32.h"

namespace vorn {

// The rows of the stroke analysis window, one per kept stroke.
constexpr int kStrokeRowHeight = 48;

// Draws the analyser's strokes into the image, newest at the top, the list
// scrolled up by `scroll` pixels, over grey. Each row is white with the
// pen pressure along the stroke as a graph from its bottom edge, a needle
// every 16 pixels for the pen's turn (0 points up) and length (64 pixels
// for an upturned pen, none for the mouse's zero values; needles may reach
// into the row above), the label "<index> : 頂点数 <points>" and a frame.
void DrawStrokeRows(CImage32& image, const CStrokeAnalyzer& analyzer, int32_t scroll);

}  // namespace vorn
