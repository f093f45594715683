#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/pixel.h"

namespace vorn {

// Row operations onto 8-bit rows. Each does nothing for a null row or a count
// of 0 or less, and does not clip.

void FillRow8(const TSpanOp* fill, uint8_t* row, int x, int count);
// Paints the fill value between two positions of a row of `width` pixels with
// fractional coverage at the ends; the fill mode is not consulted.
void FillRow8Antialiased(const TSpanOp* fill, uint8_t* row, int width, double xa, double xb);
void BlendRow8(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count);
// Destination pixel dstX + i takes source value pos_i >> 16 (16.16 steps).
void BlendRow8Scaled(const TBltDesc8* desc, const uint8_t* src, uint8_t* dst, int dstX, int count,
                     int32_t pos, int32_t step);
// The mask row is read at the same x as the source row.
void BlendRow8Masked(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count,
                     const uint8_t* mask);
// Colour to ink in modes 0 and 19: alpha·(255 − luminance)/255.
void ConvertRow32To8(const TBltDesc8* desc, const TBpp32* src, int srcX, uint8_t* dst, int dstX, int count);

}  // namespace vorn
