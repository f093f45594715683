#include "filters/tone_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "filters/nearest_point.h"

namespace vorn {
namespace {

TEST(NearestPoint, TiesGoToTheLaterAndXSearchesSpanningSegments)
{
    const std::vector<CVector2<double>> points = {{0, 0}, {10, 0}, {20, 0}};
    int index = -1;
    EXPECT_DOUBLE_EQ(PointListNearestVertex(points, 5, 0, index), 5.0);
    EXPECT_EQ(index, 1);
    CBezierPath line;
    line.SetSmoothOpen({{0, 0}, {255, 255}}, 1.0);
    int segment = -1;
    double t = -1, x = 0, y = 0;
    EXPECT_LE(BezierPathNearestX(line, 100, segment, t), 0.5);
    line.GetPoint(segment, t, x, y);
    EXPECT_NEAR(x, 100, 0.5);
    CBezierPath two;
    two.SetSmoothOpen({{0, 0}, {100, 50}, {255, 255}}, 1.0);
    BezierPathNearestX(two, 150, segment, t);
    EXPECT_EQ(segment, 1);
    BezierPathNearestX(two, -5, segment, t);
    EXPECT_EQ(segment, 0);
    BezierPathNearestX(two, 255, segment, t);
    EXPECT_EQ(segment, 0);
    EXPECT_LT(BezierPathNearestPoint(two, 100, 52, segment, t), 3.0);
}

TEST(ToneCurve, EditingInsertsDragsAndDeletesPoints)
{
    CToneCurve curve;
    curve.Reset();
    CToneCurveData& master = curve.curves[0];
    // A left click on the diagonal inserts a point and drags it.
    curve.MouseDown(128, 128, false);
    ASSERT_EQ(master.points.size(), 3u);
    curve.MouseMove(128, 200);
    curve.MouseUp();
    EXPECT_EQ(master.points[1].y, 200);
    EXPECT_GT(master.table[128], 190);
    // Right clicks: the ends stay, an inner point goes.
    curve.MouseDown(0, 0, true);
    curve.MouseDown(255, 255, true);
    EXPECT_EQ(master.points.size(), 3u);
    curve.MouseDown(128, 200, true);
    EXPECT_EQ(master.points.size(), 2u);
    // An end dragged off the editor stays on its border; an inner one goes.
    curve.MouseDown(255, 255, false);
    curve.MouseMove(400, 300);
    curve.MouseUp();
    EXPECT_EQ(master.points.back().x, 255);
    EXPECT_EQ(master.points.back().y, 255);
    curve.MouseDown(64, 64, false);
    ASSERT_EQ(master.points.size(), 3u);
    curve.MouseMove(64, -10);
    EXPECT_EQ(master.points.size(), 2u);
    EXPECT_FALSE(curve.dragging);
}

// A second button during a drag leaves the points alone, and the drag
// stays on its point.
TEST(ToneCurve, AButtonPressedDuringADragChangesNothing)
{
    CToneCurve curve;
    curve.Reset();
    CToneCurveData& master = curve.curves[0];
    curve.MouseDown(128, 128, false);
    curve.MouseMove(128, 180);
    curve.MouseDown(128, 180, true);
    ASSERT_EQ(master.points.size(), 3u);
    curve.MouseMove(100, 220);
    curve.MouseUp();
    EXPECT_EQ(master.points[0].x, 0);
    EXPECT_EQ(master.points[0].y, 0);
    EXPECT_EQ(master.points[1].x, 100);
    EXPECT_EQ(master.points[1].y, 220);
    EXPECT_EQ(master.points[2].x, 255);
    EXPECT_EQ(master.points[2].y, 255);
}

TEST(ToneCurve, PointsStayOrderedAndTheTableInRange)
{
    CToneCurve curve;
    curve.Reset();
    CToneCurveData& master = curve.curves[0];
    curve.MouseDown(100, 100, false);
    curve.MouseUp();
    // Dragged left past the first point it stops at the first point's x.
    curve.MouseDown(100, 100, false);
    curve.MouseMove(-0.0, 100);
    curve.MouseUp();
    ASSERT_EQ(master.points.size(), 3u);
    EXPECT_EQ(master.points[1].x, 0);
    // The first point moved to (40, 60): entries 0..39 are 60, while the
    // filter's table still maps 0 to 0.
    curve.Reset();
    curve.MouseDown(0, 0, false);
    curve.MouseMove(40, 60);
    curve.MouseUp();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(master.table[i], 60) << i;
    TLookupTable table;
    MakeToneCurveTable8(master.GetTable(), table);
    EXPECT_EQ(table[0], 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_GE(master.table[i], 0);
        EXPECT_LE(master.table[i], 255);
    }
    // A steep S pushes the path past 0..255; the table holds it there.
    curve.Reset();
    master.points = {{0, 0}, {100, 0}, {110, 255}, {255, 255}};
    master.Update();
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(master.table[i] >= 0 && master.table[i] <= 255) << i;
}

TEST(ToneCurve, DrawsTheCurrentCurveOverTheFaintOnes)
{
    CToneCurve curve;
    curve.Reset();
    CImage32 image(256, 256);
    curve.Draw(image);
    EXPECT_EQ(image.GetPixel(100, 155) & 0xFFFFFF, 0u);  // the black diagonal
    EXPECT_EQ(image.GetPixel(2, 253), 0xFF000000u);      // the end points, white inside
    EXPECT_EQ(image.GetPixel(0, 255), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(253, 2), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(10, 10), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vorn
