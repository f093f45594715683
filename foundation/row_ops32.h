#pragma once
#include "foundation/blit_desc.h"
#include "foundation/pixel.h"

namespace vorn {

// Row operations onto 32-bit rows. Each does nothing for a null row or a
// count of 0 or less; spans are not clipped, callers keep them inside.

// Applies the fill record to pixels x .. x + count − 1.
void FillRow32(const TSpanOp32* fill, TBpp32* row, int x, int count);

// Paints the fill colour at its opacity between two positions of a row of
// `width` pixels, with fractional coverage at the ends.
void FillRow32Antialiased(const TSpanOp32* fill, TBpp32* row, int width, double xa, double xb);

// Combines source pixels srcX .. srcX + count − 1 into dst from dstX on.
void BlendRow32(const TBltDesc* desc, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count);

// The same from a stretched source: destination pixel dstX + i takes source
// pixel pos_i >> 16, pos_0 = pos, pos_(i+1) = pos_i + step (16.16).
void BlendRow32Scaled(const TBltDesc* desc, const TBpp32* src, TBpp32* dst, int dstX, int count,
                      int32_t pos, int32_t step);

// A row blend in BlendRow32's form.
using TRowBlend32 = void (*)(const TBltDesc* desc, const TBpp32* src, int srcX, TBpp32* dst, int dstX, int count);
// BlendRow32Scaled at a unit step, chosen once for the many rows of a blit
// with this descriptor: each call with it gives the pixels of
// BlendRow32Scaled(desc, src + srcX, dst, dstX, count, 0, kUnitStep)
// without asking again what the descriptor and the processor allow.
TRowBlend32 UnitStepRow32(const TBltDesc& desc);

}  // namespace vorn
