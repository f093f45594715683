/*
 * Checks that a new control starts with black ink on white and shares its own brush with its
 * stroke, and that the ink values follow the fore colour through sets and swaps.
 */
#include "brush/manga_control.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(MangaControl, Defaults)
{
    CMangaControl c;
    EXPECT_EQ(c.GetForeColor(), 0xFF000000u);
    EXPECT_EQ(c.GetBackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(c.brushAntialias, 1);
    EXPECT_EQ(c.pressure, 1);
    EXPECT_EQ(c.interpolation, kInterpolateLinear);
    EXPECT_EQ(c.stabiliser, 0);
    EXPECT_EQ(c.dotSize, 1);
    EXPECT_EQ(c.eraser.minR, 0.0);
    EXPECT_EQ(c.stamp.size, 30.0);
    EXPECT_EQ(c.gradientColors, kGradientForeOnly);
    EXPECT_EQ(c.selectAntialias, 1);
    EXPECT_EQ(c.GetBrushInfo(), &c.brush);
    EXPECT_EQ(c.stroke.GetBrushInfo(), &c.brush);
    CBrushInfo other;
    c.SetBrushInfo(&other);
    EXPECT_EQ(c.GetBrushInfo(), &other);
}

TEST(MangaControl, ColoursAndInk)
{
    CMangaControl c;
    c.SetForeColor(0x00123456);
    EXPECT_EQ(c.GetForeColor(), 0xFF123456u);
    // Ink runs against brightness: grey 0x80 is 128, giving 255 - 128 = 127 and bit 0, while 0x7F
    // gives 128 and bit 1. The two greys sit on either side of the one-bit cut.
    c.SetForeColor(0xFF808080);
    EXPECT_EQ(c.GetForeValue8(), 127);
    EXPECT_EQ(c.GetForeBit(), 0);
    c.SetForeColor(0xFF7F7F7F);
    EXPECT_EQ(c.GetForeValue8(), 128);
    EXPECT_EQ(c.GetForeBit(), 1);
    c.SwapColors();
    EXPECT_EQ(c.GetForeColor(), 0xFFFFFFFFu);
    c.SwapColors();
    EXPECT_EQ(c.GetForeColor(), 0xFF7F7F7Fu);
    EXPECT_EQ(c.GetBackColor(), 0xFFFFFFFFu);
    c.ResetColors();
    EXPECT_EQ(c.GetForeColor(), 0xFF000000u);
}

}  // namespace
}  // namespace vorn
