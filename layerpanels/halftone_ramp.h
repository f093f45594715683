#pragma once
#include <cstdint>

namespace vorn {

class CImage32;
class CMangaLayer;

// The halftone sample of a layer: a clamped linear ramp from white at
// (x, y) to black at (x + w, h) over the rectangle (x, y, w, h) (the second
// point's y is the height itself, so a band placed lower runs horizontally);
// on a layer with a halftone screen each pixel then becomes the screen's
// pattern for its ink (255 minus its blue), black where the pattern's bit at
// the pixel (repeated) is set, else white.
void DrawHalftoneRamp(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const CMangaLayer& layer);

}  // namespace vorn
