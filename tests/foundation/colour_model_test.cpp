/*
 * Checks conversions between packed RGB colours and hue-based models, in integer and
 * floating-point form. Forward conversions fill three numbers, with hue -1 standing for a grey.
 * Backward conversions write three bytes and return false, writing nothing, when saturation is 0
 * but a real hue is given. The expected bytes show that fractions are cut off, not rounded.
 */
#include "foundation/colour_model.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The three channel bytes a backward conversion writes, as 0xRRGGBB, and the
// guard byte after them.
struct Out {
    // The bytes lie in the order blue, green, red. Their starting values read as 0x332211, which
    // is how the tests recognise an output that was left alone.
    uint8_t bytes[4] = {0x11, 0x22, 0x33, 0xA5};
    uint32_t Rgb() const { return (bytes[2] << 16) | (bytes[1] << 8) | bytes[0]; }
};

TEST(ColourModel, HsvIntegerForward)
{
    // Hue is in tenths of a degree, saturation in thousandths and value from 0 to 255. The top
    // byte of the colour has no influence.
    struct Case { uint32_t c; int h, s, v; } cases[] = {
        {0x00FF0000, 0, 1000, 255},   {0x0000FF00, 1200, 1000, 255},
        {0x000000FF, 2400, 1000, 255}, {0x00808080, -1, 0, 128},
        {0x00000000, -1, 0, 0},        {0x00FF8000, 300, 1000, 255},
        {0xFFFF00FF, 3000, 1000, 255}, {0x00FF0080, 3300, 1000, 255},
    };
    for (auto& k : cases) {
        int h, s, v;
        RgbToHsvInt(k.c, h, s, v);
        EXPECT_EQ(h, k.h) << std::hex << k.c;
        EXPECT_EQ(s, k.s) << std::hex << k.c;
        EXPECT_EQ(v, k.v) << std::hex << k.c;
    }
}

TEST(ColourModel, HsvIntegerBackward)
{
    // In the last case the low channel is 200 * (1 - 0.5) = 100, or 0x64, and the high ones stay
    // 200, or 0xC8.
    struct Case { int h, s, v; uint32_t rgb; } cases[] = {
        {300, 1000, 255, 0xFF7F00}, {3600, 1000, 255, 0xFF0000}, {0, 1000, 255, 0xFF0000},
        {1200, 1000, 255, 0x00FF00}, {2400, 1000, 255, 0x0000FF}, {-1, 0, 100, 0x646464},
        {3000, 500, 200, 0xC864C8},
    };
    for (auto& k : cases) {
        Out out;
        EXPECT_TRUE(HsvIntToRgb(k.h, k.s, k.v, out.bytes));
        EXPECT_EQ(out.Rgb(), k.rgb) << k.h;
        EXPECT_EQ(out.bytes[3], 0xA5);
    }
    Out out;
    EXPECT_FALSE(HsvIntToRgb(5, 0, 100, out.bytes));
    EXPECT_EQ(out.Rgb(), 0x332211u);
}

TEST(ColourModel, HsvDoubles)
{
    double h, s, v;
    RgbToHsv(0x00FFFFFF, h, s, v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 1.0);
    RgbToHsv(0x0000FFFF, h, s, v);
    EXPECT_DOUBLE_EQ(h, 180);
    EXPECT_DOUBLE_EQ(s, 1);

    // Hue 360 counts as 0, but hues further out, such as 400 and -10, give black and still report
    // success.
    struct Case { double h, s, v; uint32_t rgb; } cases[] = {
        {-1, 0, 1.0, 0xFFFFFF}, {0, 1, 1, 0xFF0000}, {360, 1, 1, 0xFF0000},
        {120, 1, 1, 0x00FF00}, {30, 1, 1, 0xFF7F00}, {400, 1, 1, 0x000000},
        {-10, 1, 1, 0x000000}, {0, 0.5, 0.999, 0xFE7F7F},
    };
    for (auto& k : cases) {
        Out out;
        EXPECT_TRUE(HsvToRgb(k.h, k.s, k.v, out.bytes));
        EXPECT_EQ(out.Rgb(), k.rgb) << k.h;
        EXPECT_EQ(out.bytes[3], 0xA5);
    }
    Out out;
    EXPECT_FALSE(HsvToRgb(10, 0, 1, out.bytes));
    EXPECT_EQ(out.Rgb(), 0x332211u);
}

TEST(ColourModel, Hls)
{
    double h, l, s;
    RgbToHls(0x00FF0000, h, l, s);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(l, 0.5);
    EXPECT_EQ(s, 1.0);
    RgbToHls(0x00808080, h, l, s);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    // The largest channel is 1 and the smallest about 0.753, so saturation is 0.247 / (2 - 1.753)
    // = 1.
    RgbToHls(0x00FFC0C0, h, l, s);  // light: the second saturation formula
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_GT(l, 0.5);

    struct Case { double h, l, s; uint32_t rgb; } cases[] = {
        {0, 0.5, 1.0, 0xFF0000}, {120, 0.5, 1.0, 0x00FF00}, {240, 0.5, 1.0, 0x0000FF},
        {-1, 0.5, 0, 0x7F7F7F}, {0, 0.75, 1.0, 0xFF7F7F},
    };
    for (auto& k : cases) {
        Out out;
        EXPECT_TRUE(HlsToRgb(k.h, k.l, k.s, out.bytes));
        EXPECT_EQ(out.Rgb(), k.rgb) << k.h;
        EXPECT_EQ(out.bytes[3], 0xA5);
    }
    Out out;
    EXPECT_FALSE(HlsToRgb(0, 0.5, 0, out.bytes));
    // 420 becomes 60, where the rise ends at the upper value. 210 is halfway down the fall from
    // 180 to 240, hence 0.5.
    EXPECT_DOUBLE_EQ(HlsValue(0, 1, 420), 1);     // brought into range once
    EXPECT_DOUBLE_EQ(HlsValue(0, 1, 210), 0.5);
}

}  // namespace
}  // namespace vorn
