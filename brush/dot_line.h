#pragma once
#include <cstdint>

#include "brush/dab_geometry.h"
#include "foundation/image_tile.h"

namespace vorn {

// What the dot pen remembers between line calls: which twentieths of the
// current column (x-major lines) or row (y-major lines) the line has passed,
// and the last plotted dot, so that consecutive segments do not plot their
// shared end twice.
struct TDotTracking {
    static constexpr int kSlots = 20;
    static constexpr int32_t kNone = -99999;

    uint8_t columnFlags[kSlots] = {};
    uint8_t rowFlags[kSlots] = {};
    int32_t column = kNone;
    int32_t row = kNone;
    int32_t threshold = 1;  // flags set before a dot is plotted
    int32_t lastX = kNone;
    int32_t lastY = kNone;

    void Reset() { *this = TDotTracking(); }
};

// Largest side of the dot pen's square.
constexpr int kMaxDotSize = 3;

// Square dots of side n (1..3) along the line from (x0, y0) to (x1, y1),
// stepped in 1/20 pixel along its major axis. A dot is an n x n block to the
// right of and below the truncated position, plotted when the position moves
// to another pixel than the last plotted one (or on restart); each pixel is
// blended toward `value` by the opacity (times the selection / 255). False
// when the line misses the image.
bool DrawDotLine8(CImageTile8& target, double x0, double y0, double x1, double y1, int n, uint8_t value,
                  uint8_t opacity, TDotTracking& tracking, bool restart, const TDabSelection& sel);
// The same into a 1-bit image: each pixel gets the ink bit where its weight
// is 128 or more.
bool DrawDotLine1(CImageTile1& target, double x0, double y0, double x1, double y1, int n, uint8_t bit, uint8_t opacity,
                  TDotTracking& tracking, bool restart, const TDabSelection& sel);

// The selection value under layer pixel (x, y): 255 without a mask, 0
// outside it.
uint8_t DabSelectionAt(const TDabSelection& sel, int32_t x, int32_t y);

}  // namespace vorn
