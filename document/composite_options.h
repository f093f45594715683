#pragma once
#include "foundation/image_tile.h"
#include "foundation/pixel.h"

namespace vorn {

// Options of every flattening of the layer stack.
struct TCompositeOptions {
    TBpp32 background = 0xFFFFFFFF;  // the target is filled with it first
    bool ignoreLayerColor = false;   // layer colours become black or white
    bool ignoreHalftone = false;     // halftoned 8-bit layers draw their coverage
};

// Paints a 1-bit tiled image into a 32-bit tiled image (BlendRow1To32).
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy, const CImageTile1& src,
                          int32_t sx, int32_t sy, int32_t w, int32_t h);
bool BlendTile1IntoTile32(const TBltDesc& desc, CImageTile32& dst, int32_t dx, int32_t dy, const CImageTile1& src);
// Converts a 32-bit tiled image into an 8-bit tiled image (ConvertRow32To8).
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile32& src,
                            int32_t sx, int32_t sy, int32_t w, int32_t h);
bool ConvertTile32IntoTile8(const TBltDesc8& desc, CImageTile8& dst, int32_t dx, int32_t dy, const CImageTile32& src);

// The one-pixel blend of the colour queries by layer mode: 0 exact mix,
// 1 multiply, 2 add; mode 3 (inverse) leaves the pixel.
void BlendPixelByLayerMode(int mode, TBpp32& pixel, TBpp32 colour, uint8_t opacity);

}  // namespace vorn
