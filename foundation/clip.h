#pragma once
#include <cstdint>

#include "foundation/rect.h"

namespace vorn {

// Every blit, fill and line is clipped here first, so that row operations
// never see a span outside their rows. Each function shrinks its record in
// place and answers whether anything is left; after a false answer the record
// may hold partly clipped values and is not to be used.

struct TClipSize {
    int32_t width = 0;
    int32_t height = 0;
};

// An unscaled blit: one width and height serve both rectangles.
struct TBlitRect {
    int32_t sx = 0, sy = 0;
    int32_t width = 0, height = 0;
    int32_t dx = 0, dy = 0;
};

// A scaled blit; ratioX and ratioY come out as source units per destination unit.
struct TScaledBlitRect {
    double sx = 0, sy = 0, sw = 0, sh = 0;
    double dx = 0, dy = 0, dw = 0, dh = 0;
    double ratioX = 0, ratioY = 0;
};

bool ClipBlitRects(TClipSize src, TClipSize dst, TBlitRect& r);
bool ClipScaledBlitRects(TClipSize src, TClipSize dst, TScaledBlitRect& r);
bool ClipRectToSize(TClipSize size, NRECT& r);

// Clips a line to 0 .. width and 0 .. height along its major axis (the minor
// coordinate is left to the line drawers) and yields both slopes.
bool ClipLineToSize(double& x0, double& y0, double& x1, double& y1, double& dxPerY, double& dyPerX,
                    double width, double height, bool& xMajor);

}  // namespace vorn
