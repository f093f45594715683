#pragma once
#include <cstdint>

#include "foundation/blit_desc.h"
#include "foundation/pixel.h"

namespace vorn {

// Paint the descriptor's paint colour into a 32-bit row where an 8-bit
// coverage row or a 1-bit ink row says how much. Each does nothing for a null
// row or a count of 0 or less, and does not clip.

void BlendRow8To32(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                   int count);
// Destination pixel dstX + i takes the coverage at pos_i >> 16 (16.16 steps).
// Whether its rules at a unit step are BlendRow8To32's (mix by alpha and
// paint outside, in a colour of their own), which are then called.
bool ScaledCoverageRowIsPlain(const TBltDesc& desc);
void BlendRow8To32Scaled(const TBltDesc* desc, const uint8_t* coverage, TBpp32* dst, int dstX, int count,
                         int32_t pos, int32_t step);
// Ink bit x + i is bit (x + i) & 7 of byte (x + i) >> 3, the lowest bit leftmost.
void BlendRow1To32(const TBltDesc* desc, const uint8_t* bits, int bitX, TBpp32* dst, int dstX, int count);
void BlendRow1To32Scaled(const TBltDesc* desc, const uint8_t* bits, TBpp32* dst, int dstX, int count,
                         int32_t pos, int32_t step);
// Row blends in BlendRow8To32's and BlendRow1To32's forms.
using TRowBlend8To32 = void (*)(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst,
                                int dstX, int count);
using TRowBlend1To32 = void (*)(const TBltDesc* desc, const uint8_t* bits, int bitX, TBpp32* dst, int dstX,
                                int count);
// BlendRow8To32Scaled and BlendRow1To32Scaled at a unit step, chosen once
// for the many rows of a blit with this descriptor, as UnitStepRow32: the
// pixels of the stretched row that starts at source pixel coverageX (bitX).
TRowBlend8To32 UnitStepRow8To32(const TBltDesc& desc);
TRowBlend1To32 UnitStepRow1To32(const TBltDesc& desc);
// Coverage weighted by a mask value read at the same x as the coverage.
void PaintRow32Masked(const TBltDesc* desc, const uint8_t* coverage, int coverageX, TBpp32* dst, int dstX,
                      int count, const uint8_t* mask);

}  // namespace vorn
