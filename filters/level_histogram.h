#pragma once
#include "filters/colour_tables.h"
#include "foundation/histogram.h"

namespace vorn {

class CMangaLayer;

// The histograms the levels dialog shows of a whole layer, every allocated
// tile of it: a 32-bit layer counts red, green and blue of each pixel with
// alpha into the combined histogram and into the three channels; an 8-bit
// layer counts its ink into the combined one and leaves the channels empty.
// Other kinds leave all four empty.
struct TLevelHistograms {
    THistogram combined{};
    THistogram red{}, green{}, blue{};
    void Count(const CMangaLayer& layer);
};

// The gamma of the levels dialog from its three input thumbs: 1 while the
// middle lies within 1 of the centre of low .. high + 1, else twice the
// middle's fraction c of that range below c = 0.5 and 1 + 8 (c - 0.5) above,
// so near 0 with the middle at the low end and near 5 at the high end.
double LevelGammaFromThumbs(double low, double middle, double high);

// The table parameters of the levels dialog: the thumbs truncated and the
// gamma from them.
TFilterLevelParam LevelParamFromThumbs(double low, double middle, double high, double outLow, double outHigh);

}  // namespace vorn
