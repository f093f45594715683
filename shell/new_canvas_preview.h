#pragma once
#include <cstdint>

#include "foundation/pixel.h"

namespace vorn {

class CImage32;

// The pictures of the new-canvas dialog: the background swatch and the
// page preview, drawn into images of the size of their places.

// The background of a new canvas as the dialog shows it: the colour, or a
// checkerboard of 4-pixel squares (white at the top left) for transparent.
struct TCanvasBackground {
    bool coloured = false;
    TBpp32 colour = 0xFFFFFFFF;
};

// The swatch: the background over the whole image, framed by a one-pixel
// black line at half opacity.
void DrawBackgroundSwatch(CImage32& swatch, const TCanvasBackground& background);

// No grid in DrawPagePreview.
constexpr int kNoGrid = 0;

// The page preview of a canvas of 1..32760 pixels each way: a grey ground
// with the canvas fitted into it at its aspect and centred, filled with the
// background (the checkerboard aligned to the image's corner), and, when
// `gridDpi` is a valid resolution, a faint blue line every centimetre from
// the page's top-left corner.
void DrawPagePreview(CImage32& preview, int canvasWidth, int canvasHeight, int gridDpi,
                     const TCanvasBackground& background);

}  // namespace vorn
