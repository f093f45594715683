#include "vector/bezier_brush.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

using TPoints = std::vector<CVector2<double>>;

// A straight path along +x from (0, 0) of `segments` segments of 100 units.
void StraightPath(CBezierBrush& brush, int segments)
{
    TPoints points;
    for (int i = 0; i <= segments; ++i) points.push_back({100.0 * i, 0});
    brush.SetSmoothOpen(points, 1.0);
}

TEST(BezierBrush, ProfileOutlineWidths)
{
    CBezierBrush brush;
    StraightPath(brush, 1);
    const int n = brush.GetFlattenSteps(0);
    TPoints outline;
    EXPECT_EQ(brush.BuildProfileOutline(outline, 5, 1, 1, 1), 2 * (n + 1));
    for (int k = 0; k <= n; ++k) {
        EXPECT_NEAR(std::fabs(outline[k].y), 5, 1e-9);
        EXPECT_NEAR(std::fabs(outline[n + 1 + k].y), 5, 1e-9);
    }
    EXPECT_LT(outline[1].y, 0);  // forward on one side
    EXPECT_GT(outline[n + 2].y, 0);  // back on the other
    EXPECT_NEAR(outline[0].x, 0, 1e-9);
    EXPECT_NEAR(outline[n].x, 100, 1e-9);
    EXPECT_NEAR(outline[n + 1].x, 100, 1e-9);

    TPoints clamped;
    brush.BuildProfileOutline(clamped, 5, 2, 1, 1);
    for (size_t i = 0; i < outline.size(); ++i) EXPECT_EQ(clamped[i].y, outline[i].y);

    TPoints pointed;  // 0, 1, 0: the ends meet on the path
    brush.BuildProfileOutline(pointed, 5, 0, 1, 0);
    EXPECT_NEAR(pointed[0].y, 0, 1e-9);
    EXPECT_NEAR(pointed[n].y, 0, 1e-9);
    EXPECT_NEAR(std::fabs(pointed[n / 2].y), 5.0 * (n / 2) / n * 2, 1e-9);

    CBezierBrush empty;
    EXPECT_EQ(empty.BuildProfileOutline(pointed, 5, 1, 1, 1), 0);
    EXPECT_TRUE(pointed.empty());
}

TEST(BezierBrush, PressureOutlineWidths)
{
    CBezierBrush brush;
    StraightPath(brush, 2);
    TPoints outline = {{7, 7}};
    EXPECT_EQ(brush.BuildPressureOutline(outline, 4, 0, {1, 1}), 0);  // one factor short
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].x, 7);

    // m = 1 ignores the factors.
    ASSERT_GT(brush.BuildPressureOutline(outline, 4, 1, {0, 0.3, 0}), 0);
    for (const auto& p : outline) EXPECT_NEAR(std::fabs(p.y), 4, 1e-9);

    // m = 0 and a factor 0 at the inner point: the sides touch there.
    ASSERT_GT(brush.BuildPressureOutline(outline, 4, 0, {1, 0, 1}), 0);
    int touching = 0;
    for (const auto& p : outline) touching += std::fabs(p.x - 100) < 1e-9 && std::fabs(p.y) < 1e-9;
    EXPECT_EQ(touching, 2);

    EXPECT_DOUBLE_EQ(CBezierBrush::ApplyMinWidth(10, 0.25, 0.5), 0.75 * 10 * 0.5 + 2.5);
    EXPECT_EQ(CBezierBrush::LerpFactor(0.5, 0, 4), 1);
}

TEST(BezierBrush, SegmentsOutsideTheClipAreaTakeOneStep)
{
    CBezierBrush brush;
    StraightPath(brush, 1);
    brush.SetClipRect(NRECT(0, 0, 50, 50));
    TPoints points = {{0, 1000}, {100, 1000}};  // wholly below the area
    brush.SetSmoothOpen(points, 1.0);
    TPoints outline;
    EXPECT_EQ(brush.BuildPressureOutline(outline, 2, 0, {1, 1}), 4);  // 1 + 1 extra each side
}

}  // namespace
}  // namespace vorn
