#pragma once
#include <cstdint>

#include "foundation/pixel.h"

namespace vorn {

// The colour a watercolour brush carries along a stroke: it picks up the
// colour under the brush and slowly returns to its own. On 8-bit layers r
// carries the ink value and the brush colour's red byte holds the brush's ink.
// Set at each stroke start; not initialised by construction.
struct TColorMix {
    double r;
    double g;
    double b;
    TBpp32 brushColor;

    // Starts on a 32-bit layer: the brush colour moved by `ratio` toward the
    // sample when the sample is fully opaque.
    void Begin(TBpp32 sample, TBpp32 brush, double ratio);
    // One dab: toward the alpha-weighted mean of four samples by ws times
    // their mean alpha, then toward the brush colour by wb.
    void Step(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double ws, double wb);
    // 0xFF000000 with the truncated channels, each kept to its low 8 bits.
    TBpp32 GetColor() const;

    // Starts on an 8-bit layer: the brush's ink (255 - luminance) moved by
    // `ratio` toward the sample.
    void Begin8(uint8_t sample, TBpp32 brush, double ratio);
    // One dab: toward the mean of four samples by ws, then toward the ink by wb.
    void Step8(uint8_t s0, uint8_t s1, uint8_t s2, uint8_t s3, double ws, double wb);
    uint8_t GetValue8() const;
};

// Ink of a colour on an 8-bit layer: 255 - (R + G + B) / 3.
uint8_t ColorToInk8(TBpp32 colour);
// Ink of a colour on a 1-bit layer: 1 when (R + G + B) / 3 is below 128.
uint8_t ColorToInk1(TBpp32 colour);

}  // namespace vorn
