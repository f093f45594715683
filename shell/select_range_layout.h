#pragma once
#include <cstdint>
#include <string>

#include "foundation/pixel.h"

namespace vorn {

// Where the colour-range window shows the document's colour-range mask: the
// canvas reduced to fit the preview with its aspect kept, centred in it.
struct TRangeThumbnailLayout {
    int32_t width = 0, height = 0;  // the thumbnail, in preview pixels
    int32_t x = 0, y = 0;           // its corner in the preview
    double scaleX = 0, scaleY = 0;  // thumbnail pixels per canvas pixel
};

// The layout of a canvas in a preview: the largest size of the canvas's
// aspect that fits (at least 1 x 1, so a canvas of one pixel's height still
// maps), centred with the halves truncated. Every size must be positive.
TRangeThumbnailLayout FitRangeThumbnail(int32_t previewWidth, int32_t previewHeight, int32_t canvasWidth,
                                        int32_t canvasHeight);

// The canvas point under a client point of the window whose preview lies
// at (previewLeft, previewTop): the offset from the thumbnail's corner
// divided by the scale, truncated toward zero. Before any layout (scale 0)
// every point maps to (-1, -1), off any canvas.
void RangeClientToCanvas(const TRangeThumbnailLayout& layout, int32_t previewLeft, int32_t previewTop,
                         int32_t clientX, int32_t clientY, int32_t& canvasX, int32_t& canvasY);

// The status text of the colour under the pointer: "RGB ( 255, 0, 16 )".
std::string RangeColourText(TBpp32 colour);

}  // namespace vorn
