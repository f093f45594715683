#pragma once
#include "foundation/pixel.h"

namespace vorn {

// Options of every flattening of the layer stack.
struct TCompositeOptions {
    TBpp32 background = 0xFFFFFFFF;  // the target is filled with it first
    bool ignoreLayerColor = false;   // layer colours become black or white
    bool ignoreHalftone = false;     // halftoned 8-bit layers draw their coverage
};

// Rows of one band of a flattening done band by band (a RenderBand target
// this high): what such a pass holds in memory is one band as wide as the
// canvas.
constexpr int kCompositeBandRows = 256;

// The one-pixel blend of the colour queries by layer mode: 0 exact mix,
// 1 multiply, 2 add; mode 3 (inverse) leaves the pixel.
void BlendPixelByLayerMode(int mode, TBpp32& pixel, TBpp32 colour, uint8_t opacity);

}  // namespace vorn
