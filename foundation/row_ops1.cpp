/*
 * Fills and combines rows of 1-bit pixels, from a constant bit, another 1-bit row or 8-bit values
 * cut to ink at a threshold. Where source and target are both bits, the mode is mapped to a bit
 * operation and the whole run goes to a span function; 8-bit sources are tested pixel by pixel. A
 * blit mode with no case here leaves the row as it was.
 */
#include "foundation/row_ops1.h"

#include <algorithm>
#include <cmath>

#include "foundation/bit_ops.h"

namespace vorn {

namespace {

int FillBitOp(int fillMode)
{
    switch (fillMode) {
    case kFillSet:
    case kFillPaint: return kBitCopy;
    case kFillAnd: return kBitAnd;
    case kFillOr: return kBitOr;
    case kFillXor: return kBitXor;
    // The -1 makes FillRow1 skip the row.
    default: return -1;
    }
}

int BlitBitOp(int blitMode)
{
    switch (blitMode) {
    case kBlitCopy: return kBitCopy;
    case kBlitAnd: return kBitAnd;
    case kBlitOr: return kBitOr;
    case kBlitXor: return kBitXor;
    case kBlitSubtract: return kBitAndNot;
    default: return -1;
    }
}

inline bool IsInk(uint8_t v) { return v >= 128; }

}  // namespace

void FillRow1(const TSpanOp* fill, uint8_t* row, int x, int count)
{
    if (!fill || !row || count <= 0) return;
    int op = FillBitOp(fill->mode);
    if (op >= 0) FillBitSpan(row, x, count, fill->value & 1, op);
}

void FillRow1Between(const TSpanOp* fill, uint8_t* row, int width, double xa, double xb)
{
    if (!fill || !row) return;
    if (xa > xb) std::swap(xa, xb);
    const double start = std::trunc(xa);
    // The length comes from the distance, not from where xb falls: 2.6 to 5.2 gives trunc(3.6) = 3
    // bits, 2 to 4.
    const double end = start + std::trunc(xb - xa + 1);  // one past the last bit
    // Clipped while still double, because casting a double beyond the int range is undefined.
    const double lo = std::max(start, 0.0), hi = std::min(end, static_cast<double>(width));
    // Negated so that NaN ends draw nothing.
    if (!(hi > lo)) return;
    // The fill's mode plays no part here; the bit is copied whatever it says.
    FillBitSpan(row, static_cast<int>(lo), static_cast<int>(hi) - static_cast<int>(lo), fill->value & 1,
                kBitCopy);
}

void BlendRow1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count)
{
    if (!desc) return;
    int op = BlitBitOp(desc->mode);
    if (op >= 0) BitSpanOp(src, srcX, count, dst, dstX, op);
}

void ConvertRow8To1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count)
{
    if (!desc || !src || !dst || count <= 0) return;
    src += srcX;
    for (int i = 0; i < count; ++i) {
        const bool ink = IsInk(src[i]);
        const int x = dstX + i;
        switch (desc->mode) {
        case kBlitCopy: SetBit(dst, x, ink); break;
        case kBlitOr: if (ink) SetBit(dst, x, true); break;
        case kBlitSubtract: if (ink) SetBit(dst, x, false); break;
        // Target ink survives only where the source has ink too, so this never adds any.
        case kBlitIntersect: if (!ink) SetBit(dst, x, false); break;
        // The mode is the same for the whole row, so this leaves at the first pixel with nothing
        // written.
        default: return;
        }
    }
}

void MaskRow8To1(const TBltDesc8* desc, const uint8_t* src, int srcX, uint8_t* dst, int dstX, int count,
                 const uint8_t* mask)
{
    if (!desc || !src || !dst || !mask || count <= 0) return;
    if (desc->mode != kBlitOr && desc->mode != kBlitSubtract) return;
    // Two modes are left, so one flag tells setting from clearing; pixels failing either ink test
    // keep their bit.
    const bool set = desc->mode == kBlitOr;
    for (int i = 0; i < count; ++i)
        if (IsInk(src[srcX + i]) && IsInk(mask[srcX + i])) SetBit(dst, dstX + i, set);
}

}  // namespace vorn
