#include "document/halftone.h"

#include <gtest/gtest.h>

#include "brush/dab_mask_info.h"
#include "foundation/numeric.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

int CountInk(const CImage1& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y);
    return n;
}

// One screen at the default settings, shared by the tests that only read it.
const CHalftoneData& Screen600At60()
{
    static CHalftoneData* screen = [] {
        auto* s = new CHalftoneData;
        s->Build(1, 60, 600);
        return s;
    }();
    return *screen;
}

TEST(Halftone, CellOf600DpiAt60Lines)
{
    const CHalftoneData& h = Screen600At60();
    ASSERT_TRUE(h.HasPatterns());
    EXPECT_EQ(h.levelPatterns[0].width, 7);
    EXPECT_EQ(h.tilePatterns[0].width, 14);
    EXPECT_EQ(h.tilePatterns[255].height, 14);
    EXPECT_EQ(CountInk(h.tilePatterns[0]), 0);
    EXPECT_EQ(CountInk(h.tilePatterns[255]), 14 * 14);
    EXPECT_TRUE(SamePixels(h.tilePatterns[127], h.tilePatterns[128]));
    EXPECT_EQ(CountInk(h.tilePatterns[127]), 2 * 49);
    // For a 7-pixel cell the smallest dot covers 1/49, farther from 1/127 than
    // nothing is, so level 1 stays empty.
    EXPECT_EQ(CountInk(h.levelPatterns[1]), 0);
    EXPECT_EQ(CountInk(h.levelPatterns[127]), 49);
}

TEST(Halftone, CoverageGrowsWithTheInkValue)
{
    const CHalftoneData& h = Screen600At60();
    int previous = 0;
    for (int v = 0; v < 256; ++v) {
        int ink = CountInk(h.tilePatterns[v]);
        EXPECT_GE(ink, previous) << v;
        EXPECT_NEAR(ink / 196.0, v / 255.0, 0.09) << v;
        previous = ink;
    }
    // Above the middle the off-diagonal cells are the inverted level dots.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(h.tilePatterns[200].GetPixel(7 + x, y), 1 - h.levelPatterns[55].GetPixel(x, y));
}

TEST(Halftone, CellSizeIsBoundedBeforeAllocating)
{
    struct Case { double lines; int dpi; int cell; } cases[] = {
        {60, 600, 7}, {200, 600, 4}, {5, 600, 85}, {5, 10000, CHalftoneData::kMaxCell},
        {60, 0, 0}, {60, -600, 0}, {60, 10001, 0}, {60, 2000000000, 0},
        {0, 600, 0}, {-60, 600, 0}, {1e-300, 600, CHalftoneData::kMaxCell}, {1e300, 600, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(CHalftoneData::CellSize(c.lines, c.dpi), c.cell) << c.lines << " " << c.dpi;

    CHalftoneData h;
    EXPECT_TRUE(h.Build(1, 200, 600));
    EXPECT_EQ(h.tilePatterns[0].width, 8);
    EXPECT_FALSE(h.Build(1, 60, 0));
    EXPECT_FALSE(h.HasPatterns());
    h.Free();
    h.Free();
}

TEST(Halftone, DrawDot1)
{
    TDabMaskInfo dot;
    dot.value = 1;
    CImage1 image;
    EXPECT_TRUE(image.Create(20, 20));
    for (double r : {0.0, -1.0, 250.5}) {
        image.Fill(0);
        DrawDot1(image, 10, 10, r, dot);
        EXPECT_EQ(CountInk(image), 0) << r;
    }
    DrawDot1(image, -100, -100, 5, dot);  // box wholly outside
    EXPECT_EQ(CountInk(image), 0);

    // A large disc: every pixel inside the circle is set, none far outside.
    DrawDot1(image, 10, 10, 6, dot);
    EXPECT_EQ(image.GetPixel(10, 10), 1);
    EXPECT_EQ(image.GetPixel(6, 10), 1);
    EXPECT_EQ(image.GetPixel(3, 10), 0);
    EXPECT_EQ(image.GetPixel(14, 14), 0);
    EXPECT_NEAR(CountInk(image), kPi * 36, 8);

    // The value's low bit is what covered pixels receive.
    dot.value = 0;
    DrawDot1(image, 10, 10, 6, dot);
    EXPECT_EQ(CountInk(image), 0);
}

}  // namespace
}  // namespace vorn
