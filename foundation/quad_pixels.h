#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/pixel.h"

namespace vorn {

class CImage32;

// What the caller of a quadrilateral fill hands every pixel setter.
struct TQuadPixelParam {
    TBpp32 colour = 0;
    uint8_t opacity = 255;
};

// The pixel setters of the quadrilateral fills, one per target and source
// kind: each writes the source value read for target pixel (x, y).
// Into a plain 32-bit image: a colour, 8-bit coverage of the parameters'
// colour, or a bit of opaque ink in that colour; each painted at the
// parameters' opacity.
void QuadPixel32(CImage32& target, int x, int y, TBpp32 value, const TQuadPixelParam& param);
void QuadPixel8To32(CImage32& target, int x, int y, TBpp8 value, const TQuadPixelParam& param);
void QuadPixel1To32(CImage32& target, int x, int y, TBpp1 value, const TQuadPixelParam& param);
// Into tiled images of the source's own depth. A clear bit writes nothing,
// so transformed 1-bit images only add ink.
void QuadPixelTile32(CImageTile32& target, int x, int y, TBpp32 value, const TQuadPixelParam& param);
void QuadPixelTile8(CImageTile8& target, int x, int y, TBpp8 value, const TQuadPixelParam& param);
void QuadPixelTile1(CImageTile1& target, int x, int y, TBpp1 value, const TQuadPixelParam& param);

}  // namespace vorn
