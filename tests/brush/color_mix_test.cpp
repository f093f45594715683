/*
 * Checks the running colour a brush carries: Begin seeds it from a layer pixel and the brush, and
 * Step pulls it toward four samples, then toward the brush.
 */
#include "brush/color_mix.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(ColorMix, BeginPicksUpOnlyOpaquePixels)
{
    TColorMix m;
    m.Begin(0x00FFFFFF, 0xFF102030, 0.8);
    EXPECT_EQ(m.GetColor(), 0xFF102030u);
    // Alpha 0xFE is one short of opaque, so the pixel is ignored.
    m.Begin(0xFEFFFFFF, 0xFF102030, 0.8);
    EXPECT_EQ(m.GetColor(), 0xFF102030u);
    m.Begin(0xFFFFFFFF, 0xFF000000, 0.8);
    EXPECT_EQ(m.GetColor(), 0xFFCCCCCCu);  // 204
    EXPECT_DOUBLE_EQ(m.r, 204);
}

TEST(ColorMix, StepsTowardSamplesAndBrush)
{
    TColorMix m;
    m.Begin(0, 0xFF000000, 0.8);
    m.r = m.g = m.b = 100;
    m.Step(0, 0, 0, 0, 0.11, 0.07);  // transparent samples: only 7% toward the brush
    EXPECT_DOUBLE_EQ(m.r, 93);
    m.r = 100;
    m.Step(0xFFC8C8C8, 0xFFC8C8C8, 0xFFC8C8C8, 0xFFC8C8C8, 0.11, 0.07);  // 11% toward 200
    // 100 moves to 111, then 7% toward a brush value of 0: 103.23.
    EXPECT_DOUBLE_EQ(m.r, 111 * 0.93);
    // Transparent samples pull less: half the alpha, half the pull.
    m.r = 100;
    m.Step(0xFFC8C8C8, 0xFFC8C8C8, 0, 0, 0.11, 0);
    EXPECT_DOUBLE_EQ(m.r, 105.5);
}

TEST(ColorMix, EightBitInkUsesLuminance)
{
    TColorMix m;
    m.Begin8(0, 0xFF00FF00, 0.8);  // ink 255 - 149 = 106
    EXPECT_EQ(RedOf(m.brushColor), 255 - RgbLuminance(0xFF00FF00));
    // The seed is 0.8 x 0 + 0.2 x 106 = 21.2.
    EXPECT_NEAR(m.r, 106 * 0.2, 1e-12);
    m.r = 100;
    m.Step8(200, 200, 200, 200, 0.11, 0.07);
    EXPECT_DOUBLE_EQ(m.r, (111 + (106 - 111) * 0.07));
    // 111 - 0.35 = 110.65, cut to 110.
    EXPECT_EQ(m.GetValue8(), 110);
}

TEST(ColorMix, InkRules)
{
    EXPECT_EQ(ColorToInk8(0xFF000000), 255);
    EXPECT_EQ(ColorToInk8(0xFFFFFFFF), 0);
    EXPECT_EQ(ColorToInk8(0xFF808080), 127);
    EXPECT_EQ(ColorToInk1(0xFF7F7F7F), 1);
    EXPECT_EQ(ColorToInk1(0xFF808080), 0);
}

}  // namespace
}  // namespace vorn
