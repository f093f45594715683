#pragma once
#include <cstdint>

#include "foundation/image_tile.h"
#include "foundation/progress.h"
#include "foundation/rect.h"

namespace vorn {

// The settings of one texture paste.
struct TTexturePasteParam {
    int32_t density = 255;    // 0..255, the strength of the paste
    double hue = 0;           // degrees added to every texture colour's hue
    double scale = 1.0;       // multiplies the offset (a reduced texture's scale)
    int32_t maskOffsetX = 0;  // added to a target pixel to find its mask pixel
    int32_t maskOffsetY = 0;
    int32_t offsetX = 0;      // the pattern's shift in texture pixels
    int32_t offsetY = 0;
    int32_t zoom = 1;         // at least 1: the pattern drawn zoom times larger
    double angle = 0;         // radians, clockwise on screen for positive values
    uint8_t bilinear = 0;     // bilinear sampling of turned patterns
    uint8_t keepAlpha = 0;    // 32 bit: only into present tiles, alphas kept
    TProgressProc progress;   // its answers are ignored
};

// The texture repeated without end over the rectangle of the target (layer
// coordinates; pixels outside the image are never written), limited by the
// mask (read at the pixel plus the mask offset, 0 outside it) and weakened
// by the density. A texture of no width or height counts as 1 x 1.
// Texture coordinate of (x, y): the offset (times the scale) plus
// (x cos a + y sin a, -x sin a + y cos a) / zoom. Unturned patterns step by
// f = 65536 / zoom and sample nearest; turned ones step in 16.16 and sample
// bilinearly when asked. Positions are kept in 64 bits.
//   32 bit: the colour painted with the coverage, or mixed by its alpha into
//           present tiles with keep alpha;
//   8 bit:  the ink 255 - luminance blended by the coverage times the
//           colour's alpha;
//   1 bit:  where that coverage is 128 or more, ink where the ink is 128 or
//           more, else cleared.
void PasteTexture32(CImageTile32& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                    const TTexturePasteParam& param);
void PasteTexture8(CImageTile8& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                   const TTexturePasteParam& param);
void PasteTexture1(CImageTile1& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                   const TTexturePasteParam& param);
// PasteTexture1 into an 8-bit image, as the reduced levels of a 1-bit layer
// show its bits: 255 where it would set a bit, 0 where it would clear one.
void PasteTexture1Level(CImageTile8& target, const NRECT& rect, const CImageTile8* mask,
                        const CImageTile32& texture, const TTexturePasteParam& param);

// A hue shift is worked once per texture pixel through a copy when the
// texture has at most this many pixels, else once per target pixel.
constexpr int64_t kHueCopyPixelLimit = 65535;

// With a hue other than 0 and a texture of at most kHueCopyPixelLimit
// pixels: `out` becomes the texture with every colour's hue shifted (greys
// stay), true; else false and nothing is made.
bool MakeHueShiftedTexture(CImageTile32& out, const CImageTile32& texture, const TTexturePasteParam& param);
// True when the hue shift will be worked per target pixel.
bool IsHueShiftPerPixel(const CImageTile32& texture, const TTexturePasteParam& param);
// The bilinear sample of the tiled texture repeated without end at the 16.16
// position.
TBpp32 SampleBilinearWrapTile32(const CImageTile32& texture, int64_t x, int64_t y);

}  // namespace vorn
