/*
 * Writes one source pixel to a target, with the same parameter list for each pairing so that a
 * fill can use them interchangeably. Sources without colour of their own borrow it from the
 * parameters.
 */
#include "foundation/quad_pixels.h"

#include "foundation/image32.h"

namespace vorn {

void QuadPixel32(CImage32& target, int x, int y, TBpp32 value, const TQuadPixelParam& param)
{
    target.PaintPixel(x, y, value, param.opacity);
}

void QuadPixel8To32(CImage32& target, int x, int y, TBpp8 value, const TQuadPixelParam& param)
{
    // The coverage replaces the colour's top byte: colour 0xFF112233 with value 0x80 paints
    // 0x80112233.
    target.PaintPixel(x, y, (param.colour & 0x00FFFFFF) | (static_cast<TBpp32>(value) << 24),
                      param.opacity);
}

void QuadPixel1To32(CImage32& target, int x, int y, TBpp1 value, const TQuadPixelParam& param)
{
    // A clear bit still reaches PaintPixel, as a colour of alpha 0.
    target.PaintPixel(x, y, (param.colour & 0x00FFFFFF) | ((value & 1) ? 0xFF000000u : 0u),
                      param.opacity);
}

void QuadPixelTile32(CImageTile32& target, int x, int y, TBpp32 value, const TQuadPixelParam& param)
{
    target.SetPixelOp(x, y, value, param.opacity);
}

void QuadPixelTile8(CImageTile8& target, int x, int y, TBpp8 value, const TQuadPixelParam&)
{
    // No coverage leaves the pixel as it is; skipping it spares an empty tile.
    if (value) target.BlendPixel(x, y, 255, value);
}

void QuadPixelTile1(CImageTile1& target, int x, int y, TBpp1 value, const TQuadPixelParam&)
{
    if (value & 1) target.SetPixel(x, y, value);
}

}  // namespace vorn
