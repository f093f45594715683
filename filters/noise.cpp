/*
 * Adds repeatable random noise to tiled images of three depths. A shared row walker cuts the
 * target to the image, reseeds the generator, reports progress and hands each row to a callback.
 * The 32-bit and 8-bit forms share a callback that works on row buffers, while the 1-bit form
 * flips single pixels. Since the generator is one running sequence, the order and number of draws
 * decide the result: changing either alters the noise of the pixels that follow.
 */
#include "filters/noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/random15.h"

namespace vorn {

namespace {

// Shared by all depths and read at the start of each run, so a new seed takes effect with the next
// run.
uint32_t g_noiseSeed = 0;

constexpr int32_t kRowsPerReport = 32;
constexpr int32_t kMaxSpread = 65536;
constexpr int32_t kMaxFlipShare = 128;  // of 256

int32_t SpreadOf(double strength)
{
    // Written as a negated test so that NaN also gives 1. Both limits are checked before the cast,
    // which would be undefined for a value outside the int range; 3.9 becomes 3.
    if (!(strength >= 1)) return 1;
    return strength >= kMaxSpread ? kMaxSpread : static_cast<int32_t>(strength);
}

// The draw of the 32 and 8-bit forms: -half .. n - 1 - half.
struct TDraw {
    int32_t n;
    int32_t half;
    // An odd n is symmetric, 5 giving -2..2, while an even one reaches one step further down, 4
    // giving -2..1. With n = 1 the result is 0, yet a number is still drawn.
    int32_t operator()() const { return NextRandom15() % n - half; }
};

uint8_t AddHeld(uint8_t v, int32_t d)
{
    // The sum is an int and is held before the cast, so 250 + 10 gives 255 instead of wrapping to
    // 4.
    return static_cast<uint8_t>(std::min(255, std::max(0, v + d)));
}

TBpp32 Noisy(TBpp32 p, const TDraw& draw, TNoiseChoice choice)
{
    if (AlphaOf(p) == 0) return p;
    // Drawn in separate statements because C++ leaves the order of evaluating function arguments
    // open; drawing inside the MakeArgb call could swap the channels' numbers between compilers.
    // Grey takes one draw a pixel, colour three.
    const int32_t r = draw();
    const int32_t g = choice == kNoiseGrey ? r : draw();
    const int32_t b = choice == kNoiseGrey ? r : draw();
    return MakeArgb(AlphaOf(p), AddHeld(RedOf(p), r), AddHeld(GreenOf(p), g), AddHeld(BlueOf(p), b));
}

// The rows of the target cut to the image, each through `row(y, x0, x1)`,
// with the progress every 32nd row.
template <class TRow>
bool NoiseRows(const TFilterArea& area, int32_t width, int32_t height, TRow row)
{
    const NRECT& t = area.rect;
    const int32_t x0 = std::max(0, t.x), y0 = std::max(0, t.y);
    const int32_t x1 = static_cast<int32_t>(std::min<int64_t>(width, static_cast<int64_t>(t.x) + t.width));
    const int32_t y1 = static_cast<int32_t>(std::min<int64_t>(height, static_cast<int64_t>(t.y) + t.height));
    // Reseeding here makes two runs over the same source, target and settings draw the same
    // numbers.
    SeedRandom15(g_noiseSeed);
    for (int32_t y = y0; y < y1; ++y) {
        // The share is measured from the uncut top: a target at y = -50 and 200 high first reports
        // 25 percent. A height of 0 never reaches the division, since the loop then has no rows.
        if ((y - y0) % kRowsPerReport == 0 &&
            !ReportProgressPercent(area.progress, static_cast<double>(y - t.y) / t.height * 100.0))
            return false;
        if (x0 < x1 && !row(y, x0, x1)) return false;
    }
    return true;
}

// 32 and 8-bit: each row read from the source, made noisy and weighed by the
// selection, and stored into the destination.
template <class TTiled, class TNoisy>
bool NoiseByRows(const TFilterArea& area, const TTiled& source, TTiled& destination, TNoisy noisy)
{
    using TPixel = typename TTiled::TStored;
    VORN_ASSERT(source.width == destination.width && source.height == destination.height);
    const size_t gridWidth = static_cast<size_t>(source.gridColumns) * 128;
    std::vector<TPixel> in(gridWidth), out(gridWidth);
    return NoiseRows(area, source.width, source.height, [&](int32_t y, int32_t x0, int32_t x1) {
        source.GetRow(in.data(), x0, y, x1 - x0);
        destination.GetRow(out.data(), x0, y, x1 - x0);
        // The noise is drawn before the selection weighs it, even where the amount is 0, so
        // changing the selection does not shift the numbers of the other pixels.
        for (int32_t x = x0; x < x1; ++x) out[x] = MixByAmount(noisy(in[x]), in[x], MaskAmount(area, x, y));
        return destination.StoreRow(out.data(), x0, y, x1 - x0);
    });
}

template <class TTiled, class TInto>
bool NoiseInPlace(TTiled& image, TInto into)
{
    TTiled copy;
    // The copy must succeed before any pixel is written, so a failure here leaves the image as it
    // was.
    return copy.CopyFrom(image) && into(copy);
}

}  // namespace

void SetNoiseSeed(uint32_t seed)
{
    g_noiseSeed = seed;
}
bool FilterNoiseInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination, double strength,
                       TNoiseChoice choice)
{
    const int32_t n = SpreadOf(strength);
    const TDraw draw{n, n / 2};
    return NoiseByRows(area, source, destination, [&](TBpp32 p) { return Noisy(p, draw, choice); });
}

bool FilterNoiseInto8(const TFilterArea& area, const CImageTile8& source, CImageTile8& destination, double strength)
{
    const int32_t n = SpreadOf(strength);
    const TDraw draw{n, n / 2};
    return NoiseByRows(area, source, destination, [&](uint8_t v) { return AddHeld(v, draw()); });
}

bool FilterNoiseInto1(const TFilterArea& area, const CImageTile1& source, CImageTile1& destination, double strength)
{
    VORN_ASSERT(source.width == destination.width && source.height == destination.height);
    // A strength of 200 is held to 128, a chance of 128 in 256. Unlike the other depths, strength
    // 1 still has an effect here: it flips about one pixel in 256.
    const int32_t n = std::min(kMaxFlipShare, SpreadOf(strength));
    return NoiseRows(area, source.width, source.height, [&](int32_t y, int32_t x0, int32_t x1) {
        for (int32_t x = x0; x < x1; ++x) {
            // Drawn ahead of the selection test, so skipped pixels use up a number too and the
            // pattern does not depend on the selection.
            const uint8_t flip = (NextRandom15() & 255) < n ? 1 : 0;
            if (area.mask && MaskAmount(area, x, y) < 128) continue;
            const uint8_t bit = source.GetPixel(x, y) ^ flip;
            destination.SetPixel(x, y, bit);
            if (destination.GetPixel(x, y) != bit) return false;  // no tile for a set bit
        }
        return true;
    });
}

bool FilterNoise32(const TFilterArea& area, CImageTile32& image, double strength, TNoiseChoice choice)
{
    return NoiseInPlace(
        image, [&](const CImageTile32& copy) { return FilterNoiseInto32(area, copy, image, strength, choice); });
}

bool FilterNoise8(const TFilterArea& area, CImageTile8& image, double strength)
{
    return NoiseInPlace(image, [&](const CImageTile8& copy) { return FilterNoiseInto8(area, copy, image, strength); });
}

bool FilterNoise1(const TFilterArea& area, CImageTile1& image, double strength)
{
    return NoiseInPlace(image, [&](const CImageTile1& copy) { return FilterNoiseInto1(area, copy, image, strength); });
}

}  // namespace vorn
