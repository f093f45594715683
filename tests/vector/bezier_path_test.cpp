#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "vector/bezier_path.h"

namespace vorn {
namespace {

using TPoints = std::vector<CVector2<double>>;

// A one-segment path: a curved cubic along x (p1 off p0, so not straight)
// whose 5-chord length is `length`.
void SetCurvedSegment(CBezierPath& path, double length)
{
    path.Resize(1);
    // x runs 0 .. length with handles on the thirds: uniform speed, so the
    // chord sum is exactly the length.
    const_cast<CBezier*>(path.GetSegmentX(0))->Set(0, length / 3, 2 * length / 3, length);
}

TEST(BezierPath, ResizeKeepsAndZeroes)
{
    CBezierPath path;
    EXPECT_EQ(path.Count(), 0);
    EXPECT_EQ(path.GetSegmentX(0), nullptr);
    path.Resize(2);
    const_cast<CBezier*>(path.GetSegmentX(0))->Set(1, 2, 3, 4);
    path.Resize(3);
    EXPECT_EQ(path.GetSegmentX(0)->p3, 4);
    EXPECT_EQ(path.GetSegmentX(2)->p0, 0);
    path.Resize(1);
    EXPECT_EQ(path.Count(), 1);
    EXPECT_EQ(path.GetSegmentX(-1), nullptr);
    EXPECT_EQ(path.GetSegmentLength(5, 5), 0);
    path.Clear();
    EXPECT_EQ(path.Count(), 0);
}

TEST(BezierPath, FlattenSampleCountsByLength)
{
    struct Case { double length; size_t points; } cases[] = {{40, 5}, {41, 4}, {100, 11}};
    for (const auto& k : cases) {
        CBezierPath path;
        SetCurvedSegment(path, k.length);
        EXPECT_NEAR(path.GetSegmentLength(0, 5), k.length, 1e-9);
        TPoints out;
        path.FlattenSegment(0, out);
        EXPECT_EQ(out.size(), k.points) << k.length;
        EXPECT_EQ(out[0].x, 0);
        EXPECT_LE(out.back().x, k.length);
    }
    // A segment with coinciding control points gives its end point alone.
    CBezierPath path;
    path.Resize(2);
    TPoints out;
    EXPECT_EQ(path.Flatten(out), 2);
    EXPECT_EQ(out.size(), 2u);
    CBezierPath empty;
    out.clear();
    EXPECT_EQ(empty.Flatten(out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(BezierPath, OutlineStepsByLength)
{
    struct Case { double length; int steps; } cases[] = {
        {3, 1}, {10, 3}, {20, 4}, {31, 3}, {50, 5}};
    for (const auto& k : cases) {
        CBezierPath path;
        SetCurvedSegment(path, k.length);
        EXPECT_EQ(path.GetOutlineSteps(0, 3), k.steps) << k.length;
    }
}

// A stroke scaled far beyond the canvas and shown at a deep zoom has
// segments of 10^9 target pixels: their steps stay bounded, and the chords
// of a bent one still follow the curve to well under a pixel.
TEST(BezierPath, HugeSegmentsTakeBoundedSteps)
{
    constexpr int kBound = 1 << 17;
    CBezierPath path;
    SetCurvedSegment(path, 1e9);
    EXPECT_LE(path.GetFlattenSteps(0), kBound);
    EXPECT_LE(path.GetOutlineSteps(0, 3), kBound);

    const double length = 2e7;
    path.SetSmoothOpen({{0, 0}, {length / 2, length / 4}, {length, 0}}, 1.0);
    TPoints out;
    path.FlattenSegment(0, out);
    ASSERT_LE(out.size(), static_cast<size_t>(kBound) + 2);
    double worst = 0;
    const double step = 1.0 / path.GetFlattenSteps(0);
    for (size_t k = 0; k + 1 < out.size(); ++k) {
        double cx, cy;
        path.GetPoint(0, (k + 0.5) * step, cx, cy);
        worst = std::max(worst, std::hypot(cx - (out[k].x + out[k + 1].x) / 2, cy - (out[k].y + out[k + 1].y) / 2));
    }
    EXPECT_LT(worst, 0.1);
}

TEST(BezierPath, PointsNormalsAndBounds)
{
    CBezierPath path;
    TPoints pts = {{0, 0}, {10, 0}, {20, 0}};
    path.SetSmoothOpen(pts, 1);
    ASSERT_EQ(path.Count(), 2);
    double x = -1, y = -1;
    EXPECT_FALSE(path.GetPoint(2, 0, x, y));
    EXPECT_EQ(x, -1);
    // x cubic 0, 3, 7, 10: t = 1.5 is the polynomial's value, not the end.
    ASSERT_TRUE(path.GetPoint(0, 1.5, x, y));
    EXPECT_NEAR(x, 13.5, 1e-9);
    // Travelling +x the normal points to +y (right of travel on screen).
    ASSERT_TRUE(path.GetNormal(0, 0.5, 2, x, y));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 2, 1e-6);
    // t = 1 of the inner segment is the start of the next one.
    ASSERT_TRUE(path.GetNormal(0, 1, 3, x, y));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 3, 1e-6);
    // t = 1 of the last segment uses its own end.
    ASSERT_TRUE(path.GetNormal(1, 1, 3, x, y));
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, 3, 1e-6);
    EXPECT_FALSE(path.GetNormal(-1, 0, 1, x, y));

    EXPECT_EQ(path.GetSegmentBounds(1), NRECT(10, 0, 11, 1));
}

TEST(BezierPath, TurnAngle)
{
    EXPECT_NEAR(GetTurnAngle({0, 0}, {1, 0}, {1, 1}), kPi / 2, 1e-12);
    EXPECT_EQ(GetTurnAngle({0, 0}, {1, 0}, {2, 0}), 0);
    EXPECT_NEAR(GetTurnAngle({0, 0}, {1, 0}, {0, 0}), kPi, 1e-12);
    EXPECT_NEAR(GetTurnAngle({1, 1}, {1, 0}, {0, 0}), kPi / 2, 1e-12);
    // A zero step counts as +x.
    EXPECT_NEAR(GetTurnAngle({0, 0}, {0, 0}, {0, 1}), kPi / 2, 1e-12);
    // Across the -pi/pi seam the smaller turn is taken.
    EXPECT_NEAR(GetTurnAngle({0, 0}, {-1, 0.1}, {-2, -0.1}), std::atan(0.2) + std::atan(0.1),
                1e-9);
}

TEST(SmoothPath, ClosedSquareHandles)
{
    const TPoints square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CBezierPath path;
    path.SetSmoothClosed(square, 1);
    ASSERT_EQ(path.Count(), 4);
    // Segment 0 from (0, 0) to (10, 0): tangent (10, 0) - (0, 10), handle 3.5.
    const CBezier& x0 = *path.GetSegmentX(0);
    double hx = x0.p1 - x0.p0, px, py;
    path.GetPoint(0, 0, px, py);
    EXPECT_NEAR(hx, 3.5 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(x0.p3, 10);
    // The last segment runs back to the first point.
    path.GetPoint(3, 1, px, py);
    EXPECT_NEAR(px, 0, 1e-12);
    EXPECT_NEAR(py, 0, 1e-12);
    // k = 0 is the square itself: handles on the end points.
    path.SetSmoothClosed(square, 0);
    EXPECT_EQ(path.GetSegmentX(1)->p1, 10);
    EXPECT_EQ(path.GetSegmentX(1)->p2, 10);
    // Three points make three segments; two leave the path as it was.
    path.SetSmoothClosed({{0, 0}, {5, 0}, {0, 5}}, 1);
    EXPECT_EQ(path.Count(), 3);
    path.SetSmoothClosed({{0, 0}, {5, 0}}, 1);
    EXPECT_EQ(path.Count(), 3);
}

TEST(SmoothPath, OpenPathsAndPhantoms)
{
    CBezierPath path;
    // Two points: straight whatever k.
    path.SetSmoothOpen({{0, 0}, {10, 5}}, 1);
    ASSERT_EQ(path.Count(), 1);
    EXPECT_EQ(path.GetSegmentX(0)->p1, 0);
    EXPECT_EQ(path.GetSegmentX(0)->p2, 10);
    // Three collinear, evenly spaced points: straight, end tangents along the line.
    const TPoints line = {{0, 0}, {10, 0}, {20, 0}};
    path.SetSmoothOpen(line, 1);
    for (int i = 0; i < 2; ++i) {
        double x, y;
        for (double t = 0; t <= 1; t += 0.25) {
            path.GetPoint(i, t, x, y);
            EXPECT_NEAR(y, 0, 1e-12);
        }
    }
    EXPECT_NEAR(path.GetSegmentX(0)->p1, 3, 1e-9);  // 0.3 x chord
    const auto before = CBezierPath::GetPointExtrapolated(line, -1);
    const auto after = CBezierPath::GetPointExtrapolated(line, 7);
    EXPECT_NEAR(before.x, -10, 1e-9);
    EXPECT_NEAR(before.y, 0, 1e-9);
    EXPECT_NEAR(after.x, 30, 1e-9);
    // A bent end continues the bend once more.
    const auto turned = CBezierPath::GetPointExtrapolated({{0, 0}, {10, 0}, {10, 10}}, 3);
    EXPECT_NEAR(turned.x, 0, 1e-9);
    EXPECT_NEAR(turned.y, 10, 1e-9);
    EXPECT_EQ(CBezierPath::GetPointExtrapolated({{3, 4}, {5, 6}}, -2).x, 3);
    // Coincident points: a zero-length segment with zero handles.
    path.SetSmoothOpen({{0, 0}, {5, 5}, {5, 5}, {9, 0}}, 1);
    EXPECT_EQ(path.GetSegmentX(1)->p1, 5);
    EXPECT_EQ(path.GetSegmentX(1)->p2, 5);
}

TEST(SmoothPath, CornersDropHandlesAndFlagHairpins)
{
    // Turns of 90, 120 and 30 degrees at the inner points.
    auto turn = [](double degrees) {
        const double a = degrees * kPi / 180;
        return TPoints{{-10, 0}, {0, 0}, {10 * std::cos(a), 10 * std::sin(a)}};
    };
    struct Case { double degrees; bool handles; bool corner; } cases[] = {
        {90, false, false}, {120, false, true}, {30, true, false}};
    for (const auto& k : cases) {
        CBezierPath path;
        std::vector<bool> corners;
        path.SetSmoothOpenCorners(turn(k.degrees), 1, corners);
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_EQ(corners[1], k.corner) << k.degrees;
        // The end handle of segment 0 and the start handle of segment 1 sit at the corner.
        const CBezier& x0 = *path.GetSegmentX(0);
        const CBezier& x1 = *path.GetSegmentX(1);
        EXPECT_EQ(x0.p2 == x0.p3, !k.handles) << k.degrees;
        EXPECT_EQ(x1.p1 == x1.p0, !k.handles) << k.degrees;
    }
    CBezierPath path;
    std::vector<bool> corners = {true};
    path.SetSmoothOpenCorners({{0, 0}}, 1, corners);
    EXPECT_EQ(corners.size(), 1u);
    EXPECT_EQ(path.Count(), 0);
}

}  // namespace
}  // namespace vorn
