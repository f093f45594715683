#include <gtest/gtest.h>

#include <cmath>

#include "foundation/numeric.h"
#include "foundation/shape.h"

namespace vorn {
namespace {

constexpr double kEps = 1e-9;

void ExpectPoint(const CVector2<double>& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kEps);
    EXPECT_NEAR(p.y, y, kEps);
}

TEST(Shape, TransformsActOnEveryPoint)
{
    CShape s;
    s.points = {{1, 0}, {2, 3}};
    s.ScaleOffset(10, 20, 2, -1);
    ExpectPoint(s.points[0], 12, 20);
    ExpectPoint(s.points[1], 14, 17);
    s.points = {{1, 0}};
    s.Rotate(kPi / 2);  // clockwise on the y-down screen: +x goes to +y
    ExpectPoint(s.points[0], 0, 1);
    s.points = {{6, 5}};
    s.RotateAbout(5, 5, kPi);
    ExpectPoint(s.points[0], 4, 5);
}

TEST(Shape, RectanglesClockwiseFromTopLeft)
{
    CShape s;
    s.SetRect(10, 20, 4, 6, 0);
    ASSERT_EQ(s.points.size(), 4u);
    ExpectPoint(s.points[0], 8, 17);
    ExpectPoint(s.points[1], 12, 17);
    ExpectPoint(s.points[2], 12, 23);
    ExpectPoint(s.points[3], 8, 23);
    s.SetRect(0, 0, 2, 2, kPi / 2);  // the top-left corner turns to the top-right
    ExpectPoint(s.points[0], 1, -1);

    s.SetRectWithMidpoints(10, 20, 4, 6, 0);
    const double expected[8][2] = {{8, 17}, {10, 17}, {12, 17}, {12, 20},
                                   {12, 23}, {10, 23}, {8, 23}, {8, 20}};
    ASSERT_EQ(s.points.size(), 8u);
    for (int i = 0; i < 8; ++i) ExpectPoint(s.points[i], expected[i][0], expected[i][1]);
}

TEST(Shape, PointCountsFollowTheCurveSize)
{
    struct Case { double w, h; size_t points; } ellipses[] = {
        {10, 10, 32}, {1000, 10, 392}, {10000, 200, 512}, {0, 0, 32}};
    CShape s;
    for (const auto& k : ellipses) {
        s.SetEllipse(0, 0, k.w, k.h, 0);
        EXPECT_EQ(s.points.size(), k.points) << k.w;
    }
    // 16 steps a corner at least; 2 pi 800 / 32 = 157 steps; at most 256.
    struct RoundCase { double w, ratio; size_t points; } rounds[] = {
        {100, 0, 68}, {100, 1, 68}, {1600, 1, 4 * 158}, {100000, 1, 4 * 257}};
    for (const auto& k : rounds) {
        s.SetRoundRect(0, 0, k.w, k.w, 0, k.ratio);
        EXPECT_EQ(s.points.size(), k.points) << k.w;
    }
}

TEST(Shape, EllipseStartsOnTheTurnedAxisAndRunsClockwise)
{
    CShape s;
    s.SetEllipse(100, 50, 40, 20, 0);
    ExpectPoint(s.points[0], 120, 50);
    EXPECT_GT(s.points[1].y, 50);  // the second point lies below: clockwise on screen
    EXPECT_EQ(s.GetWinding(), -1);
    s.SetEllipse(100, 50, 40, 20, kPi / 2);
    ExpectPoint(s.points[0], 100, 70);
}

TEST(Shape, RoundRectArcsAndSquareCorners)
{
    CShape s;
    s.SetRoundRect(50, 50, 100, 60, 0, 1);  // r = 30: 16 steps a corner
    ASSERT_EQ(s.points.size(), 68u);
    ExpectPoint(s.points[0], 30, 20);
    ExpectPoint(s.points[1], 70, 20);
    // The arc runs from the top edge to the right edge about (70, 50).
    for (int i = 2; i < 17; ++i)
        EXPECT_NEAR(std::hypot(s.points[i].x - 70, s.points[i].y - 50), 30, kEps);
    ExpectPoint(s.points[17], 100, 50);
    ExpectPoint(s.points[18], 100, 50);
    // Ratio 0: every corner point repeats n + 1 times.
    s.SetRoundRect(50, 50, 100, 60, 0, 0);
    for (int i = 1; i < 17; ++i) ExpectPoint(s.points[i], 100, 20);
    ExpectPoint(s.points[0], 0, 20);
}

TEST(Shape, GearStarFirstTipAboveTheCentre)
{
    CShape s;
    s.SetGear(10, 10, 8, 0.5, 5);
    ASSERT_EQ(s.points.size(), 10u);
    ExpectPoint(s.points[0], 10, 2);
    EXPECT_NEAR(std::hypot(s.points[1].x - 10, s.points[1].y - 10), 4, kEps);
    EXPECT_GT(s.points[1].x, 10);  // the first inner point lies to the right
}

TEST(Shape, LineOutlineSidesAndMitres)
{
    CShape s;
    s.SetLineOutline({{0, 0}, {10, 0}}, 4);
    ASSERT_EQ(s.points.size(), 4u);
    ExpectPoint(s.points[0], 0, 2);
    ExpectPoint(s.points[1], 10, 2);
    ExpectPoint(s.points[2], 10, -2);
    ExpectPoint(s.points[3], 0, -2);

    // A right-angle join has its mitre at the offset corner.
    s.SetLineOutline({{0, 0}, {10, 0}, {10, 10}}, 2);
    ASSERT_EQ(s.points.size(), 6u);
    ExpectPoint(s.points[1], 9, 1);
    ExpectPoint(s.points[4], 11, -1);

    // Doubling back by 170 degrees makes a spike far beyond the width.
    const double a = 170 * kPi / 180;
    s.SetLineOutline({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}}, 2);
    EXPECT_GT(std::fabs(s.points[1].x - 10), 10);

    // Fewer than 2 points leave the shape alone.
    s.SetLineOutline({{5, 5}}, 2);
    EXPECT_EQ(s.points.size(), 6u);
}

// A path that runs on straight through a point keeps its width there:
// each offset point lies at the half-width from the point it comes from.
TEST(Shape, StraightJoinsKeepTheirOffset)
{
    const TPointList paths[] = {
        {{100, 100}, {200, 200}, {300, 300}},
        {{100, 100}, {200, 300}, {300, 500}},
        {{12, 40}, {48, 100}, {84, 160}},
        {{0, 0}, {30, 10}, {60, 20}, {90, 30}},
    };
    for (const TPointList& path : paths) {
        CShape s;
        s.SetLineOutline(path, 10);
        const size_t n = path.size();
        ASSERT_EQ(s.points.size(), 2 * n);
        for (size_t i = 0; i < 2 * n; ++i) {
            const CVector2<double>& from = path[i < n ? i : 2 * n - 1 - i];
            EXPECT_NEAR(std::hypot(s.points[i].x - from.x, s.points[i].y - from.y), 5, 1e-6)
                << "path from (" << path[0].x << ", " << path[0].y << "), point " << i;
        }
    }
    // A turned frame with points halfway along its sides: its ring keeps
    // the border width at them too.
    CShape frame;
    frame.SetRectWithMidpoints(500, 400, 300, 200, 0.5);
    CShape2 ring;
    ring.SetFrameBorder(frame.points, 6, false);
    ASSERT_EQ(ring.outlines.size(), 2u);
    for (const TPointList& side : ring.outlines) {
        ASSERT_EQ(side.size(), frame.points.size());
        for (size_t i = 0; i < side.size(); ++i) {
            const CVector2<double>& at = frame.points[(i + 1) % frame.points.size()];
            const double d = std::hypot(side[i].x - at.x, side[i].y - at.y);
            // Corners lie on the diagonal, the midpoints at the half-width.
            EXPECT_NEAR(d, i % 2 ? 3 * std::sqrt(2.0) : 3, 1e-6) << "point " << i;
        }
    }
}

TEST(Shape, CometOutlines)
{
    CShape s;
    s.SetTaper(0, 0, 2, 10, 0, 1);
    ASSERT_EQ(s.points.size(), 4u);
    ExpectPoint(s.points[0], 0, 2);
    ExpectPoint(s.points[1], 0, -2);
    ExpectPoint(s.points[2], 10, -1);
    ExpectPoint(s.points[3], 10, 1);
    s.SetWedge(0, 0, 10, 0, 3);
    ASSERT_EQ(s.points.size(), 3u);
    ExpectPoint(s.points[2], 10, 0);
    s.SetDiamond(0, 0, 10, 0, 2, 0.25);
    ASSERT_EQ(s.points.size(), 4u);
    ExpectPoint(s.points[1], 2.5, 2);
    ExpectPoint(s.points[3], 2.5, -2);
    s.SetWedge(3, 3, 3, 3, 5);  // zero length: the base collapses on the start
    ExpectPoint(s.points[0], 3, 3);
}

TEST(Shape, WindingVote)
{
    CShape s;
    s.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};  // clockwise on screen
    EXPECT_EQ(s.GetWinding(), -1);
    s.points = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_EQ(s.GetWinding(), 1);
    s.points = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};  // figure-eight
    EXPECT_EQ(s.GetWinding(), 0);
    s.points = {{0, 0}, {1, 1}};
    EXPECT_EQ(s.GetWinding(), 0);
}

TEST(Shape, PointInPolygonByEvenOdd)
{
    // A U shape: the notch between its arms is outside; a ray through the
    // vertices at y = 10 counts each crossing once.
    const TPointList u = {{0, 0}, {10, 0}, {10, 30}, {20, 30}, {20, 0}, {30, 0}, {30, 40}, {0, 40}};
    struct {
        double x, y;
        bool inside;
    } cases[] = {{5, 10, true},   {15, 10, false}, {25, 10, true},  {15, 35, true},
                 {-1, 10, false}, {31, 20, false}, {15, 41, false}, {5, 0.5, true}};
    for (const auto& c : cases) EXPECT_EQ(PointInPolygon(u, c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_FALSE(PointInPolygon({{0, 0}, {10, 10}}, 5, 5));
}

TEST(Shape, FrameBorderInsideIsTheSameForBothOrientations)
{
    const TPointList clockwise = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const TPointList counter = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    CShape2 a, b;
    a.SetFrameBorder(clockwise, 2, true);
    b.SetFrameBorder(counter, 2, true);
    ASSERT_EQ(a.outlines.size(), 2u);
    ASSERT_EQ(b.outlines.size(), 2u);
    // Point i lies at source vertex i + 1; outline 1 is the source itself.
    ExpectPoint(a.outlines[0][0], 8, 2);
    ExpectPoint(a.outlines[1][0], 10, 0);
    ExpectPoint(b.outlines[0][0], 2, 8);
    ExpectPoint(b.outlines[1][0], 0, 10);
    for (const auto& ring : {a.outlines[0], b.outlines[0]})
        for (const auto& p : ring) {
            EXPECT_NEAR(std::min(p.x, 10 - p.x), 2, kEps);
            EXPECT_NEAR(std::min(p.y, 10 - p.y), 2, kEps);
        }
    // Centred ring: half the width to each side.
    a.SetFrameBorder(clockwise, 2, false);
    ExpectPoint(a.outlines[0][0], 9, 1);
    ExpectPoint(a.outlines[1][0], 11, -1);
}

// Distance of p from the line through a and b, positive on the side the
// outline's other points lie (a convex outline).
double DepthInside(const TPointList& outline, size_t side, const CVector2<double>& p)
{
    const CVector2<double>& a = outline[side];
    const CVector2<double>& b = outline[(side + 1) % outline.size()];
    const CVector2<double>& c = outline[(side + 2) % outline.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    const double depth = (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
    return dx * (c.y - a.y) - dy * (c.x - a.x) < 0 ? -depth : depth;
}

TEST(Shape, AFrameWiderThanItsRoomHasItsInnerEdgeTrulyInside)
{
    const struct {
        const char* name;
        TPointList outline;
        double width;
        size_t innerPoints;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 6, 0},
        {"triangle", {{0, 0}, {0, 30}, {30, 0}}, 12, 0},
        // The short top side is used up, the rest keeps a triangle.
        {"trapezoid", {{0, 0}, {100, 0}, {52, 40}, {48, 40}}, 10, 3},
        // Room enough: the mitred edge stands.
        {"rectangle", {{0, 0}, {20, 0}, {20, 10}, {0, 10}}, 4, 4},
    };
    for (const auto& c : cases) {
        CShape2 ring;
        ring.SetFrameBorder(c.outline, c.width, true);
        ASSERT_EQ(ring.outlines.size(), 2u) << c.name;
        EXPECT_EQ(ring.outlines[0].size(), c.innerPoints) << c.name;
        for (const auto& p : ring.outlines[0])
            for (size_t side = 0; side < c.outline.size(); ++side)
                EXPECT_GE(DepthInside(c.outline, side, p), c.width - kEps) << c.name << " side " << side;
    }
}

TEST(Shape, GeneratorsReplaceEarlierPoints)
{
    CShape s;
    s.SetEllipse(0, 0, 100, 100, 0);
    s.SetRect(0, 0, 1, 1, 0);
    EXPECT_EQ(s.points.size(), 4u);
    s.SetGear(0, 0, 1, 1, 3);
    EXPECT_EQ(s.points.size(), 6u);
    CShape2 f;
    f.SetFrameBorder({{0, 0}, {1, 0}, {1, 1}}, 0.25, true);
    f.SetFrameBorder({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.25, true);
    EXPECT_EQ(f.outlines.size(), 2u);
    EXPECT_EQ(f.outlines[0].size(), 4u);
}

}  // namespace
}  // namespace vorn
