/*
 * Packs each filter's settings into a TFilterKernels, with one lambda for each layer depth the
 * filter handles. The lambdas capture by copy, so the kernels stay usable after the caller's
 * settings change or go away. A depth with no lambda is left alone, which is how the channel, HSV
 * and balance filters skip 8-bit layers. The Gaussian and motion blurs also report how far they
 * read, which a preview of part of a layer needs for correct edges.
 */
#include "filters/filter_kernels.h"

#include <algorithm>
#include <cmath>

#include "foundation/gauss_blur.h"

namespace vorn {

namespace {

// Past any window's width: a preview never reads farther for a blur.
constexpr int32_t kMostPreviewReach = 4096;

// How far a blur along lines reads from a pixel: its samples step half a
// pixel and round down, so the farthest lies one pixel past the length.
int32_t LineReach(double length)
{
    // The negated test makes a NaN length give 0 too, as zero and negative lengths do.
    if (!(length > 0)) return 0;
    // A length of 7.2 gives 8 + 1 = 9. The cap comes before the cast, so a huge length cannot
    // overflow the integer; the largest result is 4097.
    return static_cast<int32_t>(std::min<double>(std::ceil(length), kMostPreviewReach)) + 1;
}

}  // namespace

TFilterKernels LevelKernels(const TFilterLevelParam& p)
{
    TFilterKernels k;
    // The one setting fills all three level parameters of the 32-bit filter.
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return FilterLevel32(area, image, p, p, p); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return FilterLevel8(area, image, p); };
    return k;
}

TFilterKernels PosterKernels(int32_t levels)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return FilterPoster32(area, image, levels); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return FilterPoster8(area, image, levels); };
    return k;
}

TFilterKernels ChannelKernels(int32_t red, int32_t green, int32_t blue)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) {
        return FilterChannel32(area, image, red, green, blue);
    };
    return k;
}

TFilterKernels ToneCurveKernels(const TToneTable& master, const TToneTable& red, const TToneTable& green,
                                const TToneTable& blue)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) {
        return FilterToneCurve32(area, image, master, red, green, blue);
    };
    // An 8-bit image has a single channel, so the three colour curves have nothing to act on.
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return FilterToneCurve8(area, image, master); };
    return k;
}

TFilterKernels HsvKernels(const TFilterHsvParam& p)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return FilterHSV32(area, image, p); };
    return k;
}

TFilterKernels BalanceKernels(const TFilterBalanceParam& p)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return FilterBalance32(area, image, p); };
    return k;
}

TFilterKernels GaussKernels(double sigma)
{
    TFilterKernels k;
    // Worked out from the same sigma the kernels capture, so the reach and the blur stay in step.
    k.readReach = GaussTapReach(sigma, kMostPreviewReach);
    // Source and target are the same image, as kernels must filter in place.
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return GaussBlur32(area, image, image, sigma); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return GaussBlur8(area, image, image, sigma); };
    return k;
}

TFilterKernels MotionKernels(const TMotionBlurParam& p)
{
    TFilterKernels k;
    k.readReach = LineReach(p.length);
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return MotionBlur32(area, image, p); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return MotionBlur8(area, image, p); };
    return k;
}

TFilterKernels RadialKernels(const TRadialBlurParam& p)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return RadialBlur32(area, image, p); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return RadialBlur8(area, image, p); };
    return k;
}

TFilterKernels NoiseKernels(double strength, TNoiseChoice choice)
{
    TFilterKernels k;
    k.on32 = [=](const TFilterArea& area, CImageTile32& image) { return FilterNoise32(area, image, strength, choice); };
    k.on8 = [=](const TFilterArea& area, CImageTile8& image) { return FilterNoise8(area, image, strength); };
    k.on1 = [=](const TFilterArea& area, CImageTile1& image) { return FilterNoise1(area, image, strength); };
    return k;
}

}  // namespace vorn
