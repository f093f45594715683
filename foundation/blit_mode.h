#pragma once
#include <cstdint>

namespace vorn {

// Blit mode numbers shared by every row operation. A row operation that does
// not implement a mode leaves its destination unchanged.
enum TBlitMode : uint8_t {
    kBlitCopy = 0,
    kBlitAnd = 1,
    kBlitOr = 2,
    kBlitXor = 3,
    kBlitMix = 4,
    kBlitMixKey = 5,
    kBlitAdd = 6,
    kBlitSubtract = 7,
    kBlitMultiply = 8,
    kBlitAddWrap = 9,
    kBlitIntersect = 11,
    kBlitMixByAlpha = 12,
    kBlitMultiplyByAlpha = 13,
    kBlitAddByAlpha = 14,
    kBlitPaintValue = 15,
    kBlitColorTable = 17,
    kBlitPaintOutside = 18,
    kBlitToInk = 19,
    kBlitErase = 20,
    kBlitEraseOutside = 21,
    kBlitInverse = 22,
    kBlitOver = 23,
};

// One more than the highest blit mode number (10 and 16 are unused).
constexpr int kBlitModeCount = 24;

// Fill modes of the span records, a numbering of their own.
enum TFillMode : uint8_t {
    kFillSet = 0,
    kFillMix = 1,
    kFillMix2 = 2,
    kFillPaint = 3,
    kFillAnd = 4,
    kFillOr = 5,
    kFillXor = 6,
    kFillRaise = 7,
};

constexpr int kFillModeCount = 8;

}  // namespace vorn
