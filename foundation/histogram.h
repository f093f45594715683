#pragma once
#include <cstdint>

#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {

// 256-bin histograms. The counting functions add to the bins and never clear
// them, so a caller clears once and counts tile after tile.
using THistogram = uint32_t[256];

void CountHistogram8(THistogram& histogram, const CImage8& image);
// Red, green and blue of every pixel whose alpha is not 0, all into one
// histogram (three counts a pixel).
void CountHistogramRgb(THistogram& histogram, const CImage32& image);
void CountHistogramChannels(THistogram& red, THistogram& green, THistogram& blue, const CImage32& image);
// Adds the three channel histograms into `histogram`: the same bins as
// CountHistogramRgb over the pixels the channels were counted from.
void SumHistogramChannels(const THistogram& red, const THistogram& green, const THistogram& blue,
                          THistogram& histogram);

// Bars over white, the largest bin filling the height at scale 1; bins below
// `low` or above `high` are shaded grey.
void DrawHistogram(const THistogram& histogram, CImage32& target, double scale, TBpp32 colour, int low,
                   int high);
// The three channels added over dark grey, so overlaps mix towards white.
void DrawHistogramChannels(const THistogram& red, const THistogram& green, const THistogram& blue,
                           CImage32& target, double scale, int low, int high);

}  // namespace vorn
