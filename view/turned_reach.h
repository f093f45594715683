#pragma once

namespace vorn {

// Columns [x0, x1) of a band of buffer rows; empty when x1 <= x0.
struct TColumnSpan {
    int x0 = 0, x1 = 0;
};

// What a turned view reads of its unrotated buffer: the window's rectangle
// (half extents halfW × halfH) turned by `angle` about buffer point
// (cx, cy), or with anyTurn the circle through its corners, which holds
// that rectangle at every angle.
struct TTurnedReach {
    double cx = 0, cy = 0;
    double halfW = 0, halfH = 0;
    double angle = 0;
    bool anyTurn = false;

    // The columns of buffer rows y0 .. y1 − 1 that hold some point of the
    // shape, whole pixels rounded outward.
    TColumnSpan RowSpan(int y0, int y1) const;
};

}  // namespace vorn
