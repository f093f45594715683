/*
 * Checks the plane-geometry helpers on inputs small enough to work out by hand: cubic curves, line
 * crossing, point-to-segment distance, vector scaling and tile ranges. Most helpers hand results
 * back through reference arguments, so a test makes one call and then reads its own locals. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/bezier.h"
#include "foundation/segment.h"
#include "foundation/tile_range.h"

namespace vorn {
namespace {

TEST(Bezier, EvaluateAndLine)
{
    CBezier b;
    b.Set(0, 1, 2, 3);
    EXPECT_EQ(b.Evaluate(0), 0);
    EXPECT_EQ(b.Evaluate(1), 3);
    EXPECT_DOUBLE_EQ(b.Evaluate(0.5), 1.5);
    b.Set(5, 5, 5, 9);
    // The end value 9 differs from the rest and the curve still counts as a line; moving p2 alone
    // off 5 ends that, although both ends are then equal.
    EXPECT_TRUE(b.IsLine());
    b.Set(5, 5, 6, 5);
    EXPECT_FALSE(b.IsLine());

    CBezier x, y;
    x.Set(0, 1, 2, 3);
    EXPECT_NEAR(BezierLength2D(x, y, 10), 3, 1e-12);
    EXPECT_EQ(BezierLength2D(x, y, 0), 0);
}

TEST(Bezier, CardinalSegment)
{
    CBezier x, y;
    CardinalToBezier({0, 0}, {1, 2}, {3, 4}, {7, 5}, x, y, 0.2);
    // Each inner control point is its end moved by 0.2 times the difference of that end's two
    // neighbours: x.p1 = 1 + 0.2·(3 − 0), x.p2 = 3 − 0.2·(7 − 1).
    EXPECT_DOUBLE_EQ(x.p1, 1 + 0.2 * 3);
    EXPECT_DOUBLE_EQ(x.p2, 3 - 0.2 * 6);
    EXPECT_DOUBLE_EQ(y.p1, 2 + 0.2 * 4);
    EXPECT_DOUBLE_EQ(y.p2, 4 - 0.2 * 3);
    EXPECT_EQ(x.p0, 1);
    EXPECT_EQ(y.p3, 4);
}

TEST(Segment, IntersectLines)
{
    // The segments stand for endless lines: the first pair meets at (5, 2), outside both segments.
    struct Case { CSegment2 a, b; bool ok; double x, y; } cases[] = {
        {{0, 2, 1, 2}, {5, 0, 5, 1}, true, 5, 2},     // horizontal and vertical
        {{5, 0, 5, 1}, {0, 2, 1, 2}, true, 5, 2},
        {{0, 0, 1, 1}, {0, 4, 1, 3}, true, 2, 2},     // y = x and y = -x + 4
        {{0, 0, 1, 1}, {0, 1, 1, 2}, false, 0, 0},    // parallel
        {{0, 2, 1, 2}, {0, 3, 1, 3}, false, 0, 0},    // two horizontals
        {{1, 0, 1, 1}, {2, 0, 2, 1}, false, 0, 0},    // two verticals
        {{0, 2, 1, 2}, {0, 0, 1, 1}, true, 2, 2},     // horizontal and slanted
        {{3, 0, 3, 1}, {0, 0, 1, 1}, true, 3, 3},     // vertical and slanted
        {{0, 0, 1, 1}, {0, 2, 1, 2}, true, 2, 2},
        {{0, 0, 1, 1}, {3, 0, 3, 1}, true, 3, 3},
    };
    for (auto& k : cases) {
        CVector2<double> p(-9, -9);
        EXPECT_EQ(IntersectLines(k.a, k.b, p), k.ok);
        if (!k.ok) continue;
        EXPECT_DOUBLE_EQ(p.x, k.x);
        EXPECT_DOUBLE_EQ(p.y, k.y);
    }
}

TEST(Segment, DistanceAndProjection)
{
    // The foot is not clamped to the segment: in the third row it lies at y = 9 while the segment
    // ends at 5.
    struct Case { CSegment2 s; CVector2<double> p; double d, fx, fy; } cases[] = {
        {{-1, 0, 1, 0}, {0, 1}, 1, 0, 0},
        {{0, 0, 0, 0}, {3, 4}, 5, 0, 0},
        {{2, -1, 2, 5}, {0, 9}, 2, 2, 9},
        {{0, 0, 2, 2}, {0, 2}, std::sqrt(2.0), 1, 1},
    };
    for (auto& k : cases) {
        double d, fx, fy;
        PointSegmentDistance(k.s, k.p, d, fx, fy);
        EXPECT_DOUBLE_EQ(d, k.d);
        EXPECT_DOUBLE_EQ(fx, k.fx);
        EXPECT_DOUBLE_EQ(fy, k.fy);
    }
    CSegment2 s(0, 0, 1, 0);
    EXPECT_FALSE(ProjectsOntoSegment(s, {2, 1}));
    EXPECT_TRUE(ProjectsOntoSegment(s, {0.5, 7}));
    EXPECT_TRUE(ProjectsOntoSegment(s, {1, 3}));   // ends included
    EXPECT_TRUE(ProjectsOntoSegment(s, {0, 0}));   // a zero vector stays zero
}

TEST(Vector2, Normalize)
{
    CVector2<double> v(3, 4);
    v.Normalize(10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    v.Normalize(-5);
    EXPECT_DOUBLE_EQ(v.x, 3);   // length |L|
    v.Normalize(1);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    v.Normalize(0);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    v.Normalize(3);
    EXPECT_EQ(v.x, 0);
}

TEST(TileRange, TwoTilesOfMargin)
{
    int c, r, nc, nr;
    // Both counts round up to 128-pixel tiles and add two: 300 gives 3 + 2 = 5, 10 gives 1 + 2 =
    // 3.
    RectToTileRange(NRECT(130, 0, 300, 10), c, r, nc, nr);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(nc, 5);
    EXPECT_EQ(nr, 3);
    RectToTileRange(NRECT(-130, 256, 128, 0), c, r, nc, nr);
    EXPECT_EQ(c, -1);  // truncated towards zero
    EXPECT_EQ(r, 2);
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(nr, 2);
}

}  // namespace
}  // namespace vorn
