/*
 * Checks how a brush turns pressure into width, and that copying a brush leaves its carried colour
 * out. One brush is reused through the first test, so later expectations rest on the fields set
 * before them.
 */
#include "brush/brush_info.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(BrushInfo, DefaultsAndWidthRules)
{
    CBrushInfo b;
    EXPECT_EQ(b.type, kBrushPen);
    EXPECT_EQ(b.name, "NONAME");
    EXPECT_EQ(b.size, 10);
    EXPECT_EQ(b.alpha, 1);
    EXPECT_EQ(b.minR, 0);
    EXPECT_EQ(b.pressWidth, 1);
    EXPECT_EQ(b.pressTrans, 0);
    EXPECT_EQ(b.control, 1);
    EXPECT_EQ(b.softEdge, 0);
    EXPECT_EQ(b.stampOffsetX, 0);
    EXPECT_EQ(b.dotSize, 1);

    // size 20, minR 0.25, exponent 2, pressure 0.5: 8.75 pixels.
    b.size = 20;
    b.minR = 0.25;
    b.control = 2;
    // The curve gives 0.5 squared = 0.25; the width is then 20 x (0.25 + 0.75 x 0.25) = 8.75.
    EXPECT_DOUBLE_EQ(b.GetWidth(b.ApplyPressureCurve(0.5)), 8.75);
    EXPECT_DOUBLE_EQ(WidthWithMinimum(20, 0.25, 0.25), 8.75);
    b.minR = 1;
    EXPECT_DOUBLE_EQ(b.GetWidth(0.1), 20);
    b.minR = 0.25;
    b.pressWidth = 0;
    EXPECT_DOUBLE_EQ(b.GetWidth(0.1), 20);
    b.control = 0.01;
    // An exponent this close to 0 maps small pressures to nearly 1, yet pressure 0 must still give
    // 0.
    EXPECT_EQ(b.ApplyPressureCurve(0), 0);
    for (double e : {0.01, 1.0, 3.0}) {
        b.control = e;
        EXPECT_EQ(b.ApplyPressureCurve(1), 1);
    }
    for (int8_t t = 0; t <= 4; ++t) {
        b.type = t;
        EXPECT_EQ(b.IsEraser(), t == kBrushEraser);
    }
    b.SetSizeAndPressure(7, 0, 1, 0.5);
    EXPECT_EQ(b.R, 7);
    EXPECT_EQ(b.size, 7);
    EXPECT_EQ(b.pressTrans, 1);
}

TEST(BrushInfo, CopyLeavesTheCarriedColourBehind)
{
    CBrushInfo a;
    a.name = "ペン";
    a.dotSize = 3;
    a.carried.r = 12;
    CBrushInfo b;
    b.carried.r = 99;
    b.Assign(a);
    EXPECT_EQ(b.name, "ペン");
    EXPECT_EQ(b.dotSize, 3);
    EXPECT_EQ(b.carried.r, 99);
    // Self-assignment must leave the name intact.
    b.Assign(b);
    EXPECT_EQ(b.name, "ペン");
    CBrushInfo c(a);
    EXPECT_EQ(c.dotSize, 3);
    EXPECT_NE(c.carried.r, 12);

    CBrushStroke s;
    EXPECT_EQ(s.GetBrushInfo(), nullptr);
    s.SetBrushInfo(&a);
    EXPECT_EQ(s.GetBrushInfo(), &a);
}

}  // namespace
}  // namespace vorn
