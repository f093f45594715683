/*
 * Turns image pixels into counts per value and draws those counts as bar charts. The counting
 * functions tally into partial tables of their own and add these to the caller's bins at the end,
 * so a call on an image without pixels changes nothing. Both drawing functions repaint the whole
 * target: they find the tallest bin, map each column to a bin, raise its bar from the bottom row
 * and shade last, so the grey lies over the bars too.
 */
#include "foundation/histogram.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr TBpp32 kShadeColour = 0xFFA0A0A0;
constexpr int kShadeOpacity = 64;
constexpr int kChannelOpacity = 162;
constexpr int kCountWays = 4;

double LargestBin(const THistogram& h)
{
    return *std::max_element(h, h + 256);
}

// The division comes first and in double, so x < width keeps the result at 255 or less. At width
// 200, column 50 gives 0.25 · 256 = bin 64; a target narrower than 256 skips bins and a wider one
// repeats them.
int BinOfColumn(int x, int width) { return static_cast<int>(static_cast<double>(x) / width * 256); }

void ShadeOutsideRange(CImage32& target, int x, int bin, int low, int high)
{
    if (bin < low) target.PaintVLine(x, 0, target.height, kShadeColour, kShadeOpacity);
    if (bin > high) target.PaintVLine(x, 0, target.height, kShadeColour, kShadeOpacity);
}

}  // namespace

void CountHistogram8(THistogram& histogram, const CImage8& image)
{
    if (!image.pixels) return;
    // Four partial tables, so that runs of one value (most of a painted page)
    // do not wait on the previous increment of the same bin.
    uint32_t part[kCountWays][256] = {};
    const size_t n = static_cast<size_t>(image.width) * image.height;
    const uint8_t* p = image.pixels;
    size_t i = 0;
    for (; i + kCountWays <= n; i += kCountWays)
        for (int k = 0; k < kCountWays; ++k) ++part[k][p[i + k]];
    // The up to three pixels left over go to table 0; with n = 10 the loop above takes eight and
    // this one two.
    for (; i < n; ++i) ++part[0][p[i]];
    for (int v = 0; v < 256; ++v) histogram[v] += part[0][v] + part[1][v] + part[2][v] + part[3][v];
}

void CountHistogramRgb(THistogram& histogram, const CImage32& image)
{
    // One table may stand for all three channels because the counts are gathered in partial tables
    // and only then added with +=.
    CountHistogramChannels(histogram, histogram, histogram, image);
}

void CountHistogramChannels(THistogram& red, THistogram& green, THistogram& blue, const CImage32& image)
{
    if (!image.pixels) return;
    // Partial tables, as in CountHistogram8; a transparent pixel is not
    // counted.
    uint32_t part[kCountWays][3][256] = {};
    auto count = [](uint32_t (&table)[3][256], TBpp32 c) {
        if (AlphaOf(c) == 0) return;
        ++table[0][RedOf(c)];
        ++table[1][GreenOf(c)];
        ++table[2][BlueOf(c)];
    };
    const size_t n = static_cast<size_t>(image.width) * image.height;
    const TBpp32* p = image.pixels;
    size_t i = 0;
    for (; i + kCountWays <= n; i += kCountWays)
        for (int k = 0; k < kCountWays; ++k) count(part[k], p[i + k]);
    for (; i < n; ++i) count(part[0], p[i]);
    THistogram* const channels[3] = {&red, &green, &blue};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v)
            (*channels[ch])[v] += part[0][ch][v] + part[1][ch][v] + part[2][ch][v] + part[3][ch][v];
}

void SumHistogramChannels(const THistogram& red, const THistogram& green, const THistogram& blue,
                          THistogram& histogram)
{
    for (int v = 0; v < 256; ++v) histogram[v] += red[v] + green[v] + blue[v];
}

void DrawHistogram(const THistogram& histogram, CImage32& target, double scale, TBpp32 colour, int low,
                   int high)
{
    const double m = LargestBin(histogram);
    const int w = target.width, h = target.height;
    target.Fill(0xFFFFFFFF);
    for (int x = 0; x < w; ++x) {
        int bin = BinOfColumn(x, w);
        if (m != 0) {
            // With bin 50, largest 200, height 100 and scale 1, f is 25 and the line runs from row
            // 99 to row 74.
            int f = static_cast<int>(scale * (histogram[bin] / m * h));
            target.PaintVLine(x, h - 1, h - f - 1, colour, 255);
        }
        ShadeOutsideRange(target, x, bin, low, high);
    }
}

void DrawHistogramChannels(const THistogram& red, const THistogram& green, const THistogram& blue,
                           CImage32& target, double scale, int low, int high)
{
    // One maximum for all three channels keeps their bars comparable.
    const double m = std::max({LargestBin(red), LargestBin(green), LargestBin(blue)});
    const int w = target.width, h = target.height;
    const THistogram* channels[] = {&red, &green, &blue};
    const TBpp32 colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    target.Fill(0xFF404040);
    for (int x = 0; x < w; ++x) {
        int bin = BinOfColumn(x, w);
        // The test of m keeps an empty histogram from dividing 0 by 0; the background and the
        // shading are still drawn.
        for (int k = 0; m != 0 && k < 3; ++k) {
            int n = static_cast<int>((*channels[k])[bin] / m * h * scale);
            // The test y >= 0 ends a bar that a scale above 1 would carry past the top.
            for (int y = h - 1; y >= h - n && y >= 0; --y) target.AddPixel(x, y, colours[k], kChannelOpacity);
        }
        ShadeOutsideRange(target, x, bin, low, high);
    }
}

}  // namespace vorn
