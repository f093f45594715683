#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"

namespace vorn {

// Row operations onto 1-bit rows (8 pixels a byte, leftmost in the low bit).
// Each does nothing for a null row or a count of 0 or less, and does not clip.

// Fill modes 0 and 3 copy the value's low bit, 4 AND, 5 OR, 6 XOR.
void FillRow1(const TSpanOp* fill, uint8_t* row, int x, int count);
// Sets bits trunc(xa) .. trunc(xa) + trunc(xb − xa + 1) − 1 to the value's low
// bit, clipped to a row of `width` pixels.
void FillRow1Between(const TSpanOp* fill, uint8_t* row, int width, double xa, double xb);
// Blit modes 0 copy, 1 AND, 2 OR, 3 XOR, 7 AND NOT; the opacity is not used.
void BlendRow1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count);
// 8-bit values of 128 or more count as ink: mode 0 copies ink, 2 sets, 7 clears
// where inked, 11 clears where not inked.
void ConvertRow8To1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count);
// Mode 2 sets and mode 7 clears the bits where both the source and the mask
// (read at the source x) are 128 or more.
void MaskRow8To1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count,
                 const uint8_t* mask);

}  // namespace vorn
