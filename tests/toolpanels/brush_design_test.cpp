/*
 * Checks the arithmetic behind brush design: a position in the pressure box becomes an exponent,
 * the exponent becomes a drawn curve, and typed text becomes a size or minimum held within its
 * range.
 */
#include <gtest/gtest.h>

#include "toolpanels/brush_design.h"

namespace vorn {
namespace {

TEST(BrushDesign, PressureBoxGivesTheExponent)
{
    // Each half of the box is linear: x / 40 up to the middle, then 1 + 3 * (x - 40) / 40, so 60
    // gives 2.5. The left edge gives 0.01, not zero.
    const struct {
        int32_t x;
        double control;
    } cases[] = {{0, 0.01}, {20, 0.5}, {40, 1.0}, {60, 2.5}, {79, 3.925}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(PressureControlFromX(c.x, 80), c.control) << c.x;
}

TEST(BrushDesign, CurveLiesAboveTheDiagonalBelowOne)
{
    CImage32 box;
    ASSERT_TRUE(box.Create(80, 80));
    // With exponent 0.5 the curve passes (20, 40) in image rows: input 0.25 gives output 0.5.
    DrawPressureBox(box, 0.5);
    EXPECT_LT(box.GetPixel(20, 80 - 40) & 0xFF, 0x80u);
    EXPECT_EQ(box.GetPixel(20, 80 - 20), 0xFFFFFFFFu);
    DrawPressureBox(box, 2.5);  // input 0.25 gives 0.03
    EXPECT_EQ(box.GetPixel(20, 80 - 20), 0xFFFFFFFFu);
    EXPECT_LT(box.GetPixel(20, 80 - 2) & 0xFF, 0x80u);
}

TEST(BrushDesign, TypedValuesChangeTheBrushOnlyWhenTheyAreNumbers)
{
    CBrushInfo b;
    EXPECT_FALSE(ApplyTypedSize("12,5", b));
    EXPECT_FALSE(ApplyTypedMinimum("abc", b));
    EXPECT_EQ(b.size, 10.0);
    EXPECT_EQ(b.minR, 0.0);
    const struct {
        const char* text;
        double size;
    } sizes[] = {{"12.3", 12.3}, {"0", 0.25}, {"-4", 0.25}, {"9000", 500}};
    for (const auto& c : sizes) {
        // An accepted size is clamped to 0.25..500 and copied to R as well.
        ASSERT_TRUE(ApplyTypedSize(c.text, b));
        EXPECT_EQ(b.size, c.size);
        EXPECT_EQ(b.R, c.size);
    }
    std::string shown;
    // One step adds 0.5 to the number in the text, not to b.size, which is 500 here.
    ASSERT_TRUE(StepTypedSize("12.3", +1, b, shown));
    EXPECT_EQ(shown, "12.8");
    EXPECT_DOUBLE_EQ(b.R, 12.8);
    ASSERT_TRUE(ApplyTypedMinimum("150", b));
    EXPECT_EQ(b.minR, 1.0);
    ASSERT_TRUE(ApplyTypedMinimum("12.5", b));
    EXPECT_DOUBLE_EQ(b.minR, 0.125);
    // 12.5 percent rounds up.
    EXPECT_EQ(MinimumPercent(0.125), 13);
    EXPECT_EQ(MinimumPercent(0.124), 12);
}

}  // namespace
}  // namespace vorn
