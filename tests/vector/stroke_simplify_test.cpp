/*
 * Checks smoothing and point removal on small inputs whose results can be worked out by hand. The
 * functions under test change the vector passed in, so survivors are recognised afterwards by
 * their coordinates. Strokes and outlines go through separate functions: on straight input the
 * first stops at seven points, while the second goes down to the two ends.
 */
#include "vector/stroke_simplify.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/numeric.h"

namespace vorn {
namespace {

// Puts point i at x = i, so the x of a surviving point is its index before simplification.
std::vector<CStrokePoint> StraightStroke(int n)
{
    std::vector<CStrokePoint> s;
    for (int i = 0; i < n; ++i) s.push_back({double(i), 2.0 * i, 0.5});
    return s;
}

TEST(StrokeSimplify, SmoothingMovesOnlyInnerPoints)
{
    std::vector<CStrokePoint> s = {{0, 0, 0}, {10, 10, 1}, {0, 0, 0}, {7, 7, 7}};
    SmoothStrokePoints(s, kSmoothMedium);
    EXPECT_EQ(s[0].x, 0);
    EXPECT_EQ(s[1].x, 5);  // 0.25 x 0 + 0.5 x 10 + 0.25 x 0
    EXPECT_EQ(s[1].pressure, 0.5);
    // The previous neighbour counts with its value before smoothing, 10 and not the new 5: 2.5 + 0
    // + 1.75 = 4.25.
    EXPECT_EQ(s[2].y, 0.25 * 10 + 0.25 * 7);
    EXPECT_EQ(s[3].x, 7);
    std::vector<CStrokePoint> three = {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}};
    SmoothStrokePoints(three, kSmoothStrong);
    // A three-point stroke keeps its middle point even at the strong setting.
    EXPECT_EQ(three[1].x, 10);
}

TEST(StrokeSimplify, StraightStrokesStopAtSevenPoints)
{
    std::vector<CStrokePoint> s = StraightStroke(100);
    EXPECT_EQ(SimplifyStrokePoints(s, 1), 93);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].x, 0);
    // Removal runs from the front: points 1 to 93 go, leaving 0 and 94 to 99.
    EXPECT_EQ(s[1].x, 94);
    EXPECT_EQ(s[6].x, 99);

    std::vector<CStrokePoint> eight = StraightStroke(8);
    EXPECT_EQ(SimplifyStrokePoints(eight, 1), 1);
    EXPECT_EQ(eight[1].x, 2);
    std::vector<CStrokePoint> seven = StraightStroke(7);
    EXPECT_EQ(SimplifyStrokePoints(seven, 1), 0);
}

TEST(StrokeSimplify, TurnsAddUpUntilTheThreshold)
{
    // A turn of 0.4 degrees at every point: sums 0.4 and 0.8 go, 1.2 stays.
    std::vector<CStrokePoint> s;
    double x = 0, y = 0, heading = 0;
    for (int i = 0; i < 40; ++i) {
        s.push_back({x, y, 1});
        heading += 0.4 * kPi / 180;
        x += 10 * std::cos(heading);
        y += 10 * std::sin(heading);
    }
    const std::vector<CStrokePoint> input = s;
    SimplifyStrokePoints(s, 1);
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(s[1].x, input[3].x);
    EXPECT_EQ(s[2].x, input[6].x);

    // A sharp corner stays whatever the sum before it.
    std::vector<CVector2<double>> corner = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}};
    SimplifyOutlinePoints(corner, 15);
    ASSERT_EQ(corner.size(), 3u);
    EXPECT_EQ(corner[1].x, 3);
    EXPECT_EQ(corner[1].y, 0);

    std::vector<CVector2<double>> line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    SimplifyOutlinePoints(line, 5);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].x, 4);
}

}  // namespace
}  // namespace vorn
