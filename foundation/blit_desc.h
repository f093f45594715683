#pragma once
#include <cstdint>

#include "foundation/blit_mode.h"
#include "foundation/pixel.h"

namespace vorn {

// Blit descriptor for 32-bit destinations (and the 8-bit and 1-bit sources
// painted into them).
struct TBltDesc {
    uint8_t mode = kBlitCopy;
    uint8_t opacity = 255;
    TBpp32 keyColor = 0;                 // kBlitMixKey: source pixels equal to it are left out
    TBpp32 paintColor = 0;               // colour painted by coverage and ink sources
    bool scaleBias = false;              // scaled blits offset source positions by 1/128 pixel
    const TBpp32* colorTable = nullptr;  // kBlitColorTable: colour of each 8-bit value
};

// Blit descriptor for 8-bit and 1-bit destinations.
struct TBltDesc8 {
    uint8_t mode = kBlitCopy;
    uint8_t opacity = 255;
    uint8_t keyValue = 0;    // kBlitMixKey
    uint8_t paintValue = 0;  // kBlitPaintValue
};

// Fill record for 32-bit rows.
struct TSpanOp32 {
    uint8_t mode = kFillSet;
    uint8_t opacity = 255;
    TBpp32 color = 0;
};

// Fill record for 8-bit and 1-bit rows (a 1-bit fill uses the value's low bit).
struct TSpanOp {
    uint8_t mode = kFillSet;
    uint8_t opacity = 255;
    uint8_t value = 0;
};

// False for the modes that change the destination where the source is empty
// (0 copy, 11 intersect, 18 and 21 outside the coverage); true for the rest.
bool BlendModeNeedsSource(int mode);
// True for the layer modes (12, 13, 14, 22) and over (23), which leave a
// destination pixel alone where the source is empty (transparent, no
// coverage, no ink): blits in them may skip absent tiles.
bool BlendModeKeepsEmpty(int mode);

}  // namespace vorn
