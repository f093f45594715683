#pragma once
#include <cstdint>

#include "brush/manga_control.h"
#include "commands/edit_context.h"
#include "document/dither.h"
#include "foundation/image_tile.h"
#include "foundation/pixel.h"
#include "foundation/rect.h"

namespace vorn {

// One gradient on a raster layer: the line in layer pixels, the options, the
// two colours (32 bit) or ink values (8 and 1 bit, in the low byte), and the
// layer offset at which the canvas-sized selection mask is read.
// The options are the tool settings' codes (TGradientType, TGradientWrap,
// TGradientColors).
struct TGradientParam {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint8_t shape = kGradientLinear;
    uint8_t wrap = kGradientClamp;
    uint8_t colours = kGradientForeToBack;
    TBpp32 foreground = 0;
    TBpp32 background = 0;
    int32_t offsetX = 0, offsetY = 0;
};

// The renderers. Each pixel of the rectangle (cut to the image) gets the
// position value v, 0 at the start and 255 at the end of the line: linear
// v = (A x + B y + C) >> 8 through the truncated 16.16 coefficients of the
// line's direction over its length; circles by the squared distance
// (clamp: 255 d2 / len2) or the distance (repeat, mirror); circle 2 turns v
// around. Positions are worked in 64 bits, so far end points and wide
// layers do not overflow. Where the selection mask is 0 (1 bit: below 128)
// a pixel is left alone; elsewhere the mask weighs the paint.
//   32 bit: the foreground-to-background mix painted by the mask, or the
//           foreground by m (255 - v) / 255; protect alpha mixes by alpha
//           into present tiles only and keeps each alpha.
//   8 bit:  the same with ink values and the 8-bit blends.
//   1 bit:  the dither's verdict for the ink level between the two values
//           (foreground only: ORed in, ink is never erased).
// False when the line has no length (nothing drawn) or the progress answers
// cancel (the rows so far stay drawn).
bool DrawGradient32(CImageTile32& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                    bool protectAlpha, const TProgressProc& progress);
bool DrawGradient8(CImageTile8& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   bool protectAlpha, const TProgressProc& progress);
bool DrawGradient1(CImageTile1& image, const CImageTile8* selectionMask, NRECT rect, const TGradientParam& param,
                   const CDither& dither, const TProgressProc& progress);

// The gradient tool's command for a line dragged from (x0, y0) to (x1, y1)
// in canvas pixels, with the options and the two colours of the tool
// settings (only shape, wrap, colours, foreground and background of `tool`
// are read). On a raster layer "Gradation" over the layer, or the tile
// bounds of the selection, limited by it; on a vector layer the gradient is
// appended to the current object's fill style as "Add (Filler)" when the
// object takes fills and its style is not full. Nothing happens while the
// busy flag is set, for a line of no length, and on a hidden or locked layer.
void EditGradation(CEditContext& context, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const TGradientParam& tool,
                   const TProgressProc& progress);

}  // namespace vorn
