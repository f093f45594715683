#include "filters/level_histogram.h"

#include <gtest/gtest.h>

#include "document/manga_layer.h"

namespace vorn {
namespace {

TEST(LevelHistogram, GammaFromTheThumbs)
{
    const struct {
        double low, middle, high, gamma;
    } cases[] = {
        {0, 128, 255, 1.0},      // reset
        {100, 177.5, 255, 1.0},  // the middle followed a moved end
        {0, 127, 255, 1.0},      // within one of the centre
        {0, 0, 255, 0.0},        // at the low end: the kernel holds it above 0
        {0, 64, 255, 0.5},       // a quarter: 2 c
        {0, 254, 255, 4.9375},   // near the high end: 1 + 8 (c - 0.5)
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LevelGammaFromThumbs(c.low, c.middle, c.high), c.gamma) << c.middle;
    const TFilterLevelParam p = LevelParamFromThumbs(10.9, 100.2, 200.7, 255, 0.5);
    EXPECT_EQ(p.inLow, 10);
    EXPECT_EQ(p.inHigh, 200);
    EXPECT_EQ(p.outLow, 255);
    EXPECT_EQ(p.outHigh, 0);
}

TEST(LevelHistogram, CountsTheWholeLayerByKind)
{
    CMangaLayer colour;
    colour.kind = kLayer32;
    ASSERT_TRUE(colour.image32.Resize(300, 10));
    colour.image32.SetPixel(5, 5, 0xFF102030);
    colour.image32.SetPixel(290, 5, 0x80102030);
    colour.image32.SetPixel(6, 5, 0x00FFFFFF);  // transparent: not counted
    TLevelHistograms h;
    h.Count(colour);
    EXPECT_EQ(h.combined[0x10], 2u);
    EXPECT_EQ(h.combined[0x30], 2u);
    EXPECT_EQ(h.combined[0xFF], 0u);
    EXPECT_EQ(h.red[0x10], 2u);
    EXPECT_EQ(h.blue[0x30], 2u);

    CMangaLayer ink;
    ink.kind = kLayer8;
    ASSERT_TRUE(ink.image8.Resize(100, 100));
    ink.image8.SetPixel(1, 1, 200);
    h.Count(ink);
    EXPECT_EQ(h.combined[200], 1u);
    EXPECT_EQ(h.combined[0], 128u * 128u - 1);  // the rest of the one tile
    EXPECT_EQ(h.red[200] + h.red[0x10], 0u);    // no channels on an 8-bit layer
}

}  // namespace
}  // namespace vorn
