#include "foundation/histogram.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Histogram, Counting)
{
    THistogram h = {};
    CImage8 tile(128, 128);
    tile.Fill(7);
    CountHistogram8(h, tile);
    CountHistogram8(h, tile);  // adds, never clears
    EXPECT_EQ(h[7], 2u * 16384);
    CImage8 odd(7, 1);  // a length that is no multiple of the unrolled count
    for (int x = 0; x < 7; ++x) odd.SetPixel(x, 0, static_cast<TBpp8>(x % 3));
    THistogram o = {};
    CountHistogram8(o, odd);
    EXPECT_EQ(o[0], 3u);
    EXPECT_EQ(o[1], 2u);
    EXPECT_EQ(o[2], 2u);

    CImage32 pixels(3, 1);
    pixels.SetPixel(0, 0, 0x00FF0000);  // transparent: not counted
    pixels.SetPixel(1, 0, 0x01FF0000);
    pixels.SetPixel(2, 0, 0xFF102030);
    THistogram rgb = {}, r = {}, g = {}, b = {};
    CountHistogramRgb(rgb, pixels);
    CountHistogramChannels(r, g, b, pixels);
    EXPECT_EQ(rgb[255], 1u);
    EXPECT_EQ(rgb[0], 2u);
    EXPECT_EQ(rgb[0x10] + rgb[0x20] + rgb[0x30], 3u);
    EXPECT_EQ(r[255] + r[0x10], 2u);
    EXPECT_EQ(g[0] + g[0x20], 2u);
    EXPECT_EQ(b[0x30], 1u);
    THistogram sum = {};
    SumHistogramChannels(r, g, b, sum);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(sum[v], rgb[v]) << v;

    // A tile-sized count of runs and scattered alphas against a plain one.
    CImage32 block(131, 7);
    THistogram expect[3] = {}, got[3] = {};
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            const TBpp32 c = x < 40 ? 0xFF336699u : (x * 2654435761u) ^ (y * 40503u);
            block.SetPixel(x, y, c);
            if (AlphaOf(c) == 0) continue;
            ++expect[0][RedOf(c)];
            ++expect[1][GreenOf(c)];
            ++expect[2][BlueOf(c)];
        }
    CountHistogramChannels(got[0], got[1], got[2], block);
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v) ASSERT_EQ(got[ch][v], expect[ch][v]) << ch << ' ' << v;
}

TEST(Histogram, DrawingBarsAndShade)
{
    THistogram h = {};
    h[0] = 10;
    h[128] = 5;
    CImage32 target(512, 20);
    DrawHistogram(h, target, 1.0, 0xFF000000, 10, 200);
    // Each bin takes two columns; a bar of half the largest bin reaches from
    // the bottom row up to row h - f - 1, both ends included.
    EXPECT_EQ(target.GetPixel(257, 8), 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(257, 9), 0xFF000000u);
    EXPECT_EQ(target.GetPixel(257, 19), 0xFF000000u);
    // Bins outside 10..200 are shaded: bin 0 is a shaded black bar, bin 250 shaded white.
    EXPECT_NE(target.GetPixel(0, 0), 0xFF000000u);
    EXPECT_NE(target.GetPixel(500, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target.GetPixel(300, 0), 0xFFFFFFFFu);

    // Empty histograms draw only the background and the shading.
    THistogram zero = {};
    DrawHistogramChannels(zero, zero, zero, target, 1.0, 0, 255);
    EXPECT_EQ(target.GetPixel(100, 19), 0xFF404040u);
}

TEST(Histogram, ChannelBarsAddUp)
{
    THistogram r = {}, g = {}, b = {};
    r[0] = g[0] = b[0] = 4;
    CImage32 target(256, 4);
    DrawHistogramChannels(r, g, b, target, 1.0, 0, 255);
    TBpp32 bottom = target.GetPixel(0, 3);
    EXPECT_GT(RedOf(bottom), 0x40);
    EXPECT_EQ(RedOf(bottom), GreenOf(bottom));
    EXPECT_EQ(GreenOf(bottom), BlueOf(bottom));
}

}  // namespace
}  // namespace vorn
