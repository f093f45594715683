/*
 * Gathers the histograms of a layer tile by tile and turns the thumb positions of the levels
 * dialog into table parameters, with the gamma derived from where the middle thumb stands.
 */
#include "filters/level_histogram.h"

#include <cmath>

#include "document/manga_layer.h"

namespace vorn {

namespace {

// Peeking allocates nothing, so absent tiles stay absent and add no counts.
template <class TTiled, class TCount>
void CountTiles(const TTiled& image, const TCount& count)
{
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column)
            if (const auto* tile = image.PeekTile(column, row)) count(*tile);
}

}  // namespace

void TLevelHistograms::Count(const CMangaLayer& layer)
{
    *this = TLevelHistograms();
    if (layer.kind == kLayer32) {
        CountTiles(layer.image32, [this](const CImage32& tile) {
            CountHistogramRgb(combined, tile);
            CountHistogramChannels(red, green, blue, tile);
        });
    } else if (layer.kind == kLayer8) {
        CountTiles(layer.image8, [this](const CImage8& tile) { CountHistogram8(combined, tile); });
    }
}

double LevelGammaFromThumbs(double low, double middle, double high)
{
    // For thumbs 0 and 255 the top is 256 and the centre 128, so a middle of 127 to 129 gives
    // exactly 1. A middle of 64 has c = 0.25 and gives 0.5; 192 has c = 0.75 and gives 3.
    const double top = high + 1.0;
    const double centre = std::trunc((low + top) * 0.5);
    const double c = (middle - low) / (top - low);
    if (std::fabs(centre - std::trunc(middle)) <= 1.0) return 1.0;
    return c < 0.5 ? 2.0 * c : (c - 0.5) * 8.0 + 1.0;
}

TFilterLevelParam LevelParamFromThumbs(double low, double middle, double high, double outLow, double outHigh)
{
    TFilterLevelParam p;
    p.inLow = static_cast<int32_t>(low);
    p.inMiddle = static_cast<int32_t>(middle);
    p.inHigh = static_cast<int32_t>(high);
    p.outLow = static_cast<int32_t>(outLow);
    p.outHigh = static_cast<int32_t>(outHigh);
    p.gamma = LevelGammaFromThumbs(low, middle, high);
    return p;
}

}  // namespace vorn
