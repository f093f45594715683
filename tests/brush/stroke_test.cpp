#include "brush/stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/numeric.h"
#include "platform/tick_clock.h"

namespace vorn {
namespace {

TStrokePoint Pt(double x, double y, double pressure = 1.0, uint32_t time = 0)
{
    TStrokePoint p;
    p.x = x;
    p.y = y;
    p.pressure = pressure;
    p.time = time;
    return p;
}

// A stroke of points at the given x positions on y = 0, added with force.
void Fill(CStroke& s, const std::vector<double>& xs)
{
    for (double x : xs) s.AddPoint(Pt(x, 0), 1.0, true, false);
}

TEST(StrokeRecording, DuplicatesAreRefusedUnlessAllowed)
{
    CFakeTickClock clock(1000);
    CStroke s;
    EXPECT_TRUE(s.AddPoint(Pt(1, 1), 1.0, false, false));
    EXPECT_FALSE(s.AddPoint(Pt(1, 1), 1.0, true, false));
    s.allowDuplicate = 1;
    EXPECT_TRUE(s.AddPoint(Pt(1, 1), 1.0, false, false));
    EXPECT_EQ(s.GetCount(), 2);
}

TEST(StrokeRecording, FirstEightTakenThenTimeOrDistance)
{
    CFakeTickClock clock(1000);
    CStroke s;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(s.AddPoint(Pt(i * 0.01, 0, 1, 1000), 1.0, false, false));
    // Too early and too close (the last kept point is stamped 1000).
    EXPECT_FALSE(s.AddPoint(Pt(1, 0, 1, 1000), 1.0, false, false));
    EXPECT_TRUE(s.AddPoint(Pt(1, 0, 1, 1000), 1.0, true, false));  // forced
    // Far enough but too early: the distance is measured times the scale.
    EXPECT_FALSE(s.AddPoint(Pt(3, 0, 1, 1000), 2.0, false, false));   // 2 x 2 < 5
    EXPECT_TRUE(s.AddPoint(Pt(3.5, 0, 1, 1000), 2.0, false, false));  // 2.5 x 2 >= 5
    // Late enough but close: the clock now, not the point's stamp, is compared.
    clock.Set(1049);
    EXPECT_FALSE(s.AddPoint(Pt(3.6, 0, 1, 1049), 1.0, false, false));
    clock.Set(1050);
    EXPECT_TRUE(s.AddPoint(Pt(3.7, 0, 1, 0), 1.0, false, false));
}

TEST(StrokeRecording, ClockWrapPassesTheTimeTest)
{
    CFakeTickClock clock(0xFFFFFFF0u);
    CStroke s;
    for (int i = 0; i < 8; ++i) s.AddPoint(Pt(i * 0.01, 0, 1, 0xFFFFFFF0u), 1.0, false, false);
    clock.Set(0xFFFFFFF8u);  // 8 ms later: too early
    EXPECT_FALSE(s.AddPoint(Pt(1, 0), 1.0, false, false));
    s.PointAt(7).time = 10;  // a stamp from after a wrap: now - time wraps to a huge value
    EXPECT_TRUE(s.AddPoint(Pt(1, 0), 1.0, false, false));
}

TEST(StrokeRecording, RepeatFirstClampAndAssign)
{
    CFakeTickClock clock;
    CStroke s;
    EXPECT_TRUE(s.AddPoint(Pt(2, 3), 1.0, true, true));
    EXPECT_EQ(s.GetCount(), 7);
    EXPECT_TRUE(s.AddPoint(Pt(4, 3), 1.0, true, true));
    EXPECT_EQ(s.GetCount(), 8);

    CStroke five;
    Fill(five, {0, 1, 2, 3, 4});
    EXPECT_EQ(five.GetPoint(-3).x, 0);
    EXPECT_EQ(five.GetPoint(99).x, 4);
    EXPECT_EQ(five.PointAt(99).x, 4);

    CStroke ten;
    Fill(ten, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ten.bounds.Set(1, 2, 3, 4);
    CStroke three;
    Fill(three, {7, 8, 9});
    three.minTime = 77;
    ten.Assign(three);
    EXPECT_EQ(ten.GetCount(), 3);
    EXPECT_EQ(ten.GetPoint(2).x, 9);
    EXPECT_EQ(ten.minTime, 77u);
    EXPECT_EQ(ten.bounds, NRECT(1, 2, 3, 4));
}

TEST(StrokeRecording, ClampValues)
{
    TStrokePoint p;
    p.pressure = 1.3;
    p.altitude = -2;
    p.orientationB = -0.1;
    p.orientationA = 0.5;
    p.x = -40;
    p.ClampValues();
    EXPECT_EQ(p.pressure, 1.0);
    EXPECT_EQ(p.altitude, -1.0);
    EXPECT_EQ(p.orientationB, 0.0);
    EXPECT_EQ(p.orientationA, 0.5);
    EXPECT_EQ(p.x, -40);
}

TEST(StrokeInterpolation, LinearAndCurveSpans)
{
    CFakeTickClock clock;
    CStroke s;
    s.AddPoint(Pt(0, 0, 0.0), 1, true, false);
    s.AddPoint(Pt(3, 4, 1.0), 1, true, false);
    s.AddPoint(Pt(3, 4, 0.5), 1, true, false);
    TStrokeSample a = s.InterpolateLinear(0, 0);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.length, 5);
    TStrokeSample b = s.InterpolateLinear(0, 1);
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.y, 4);
    EXPECT_EQ(b.pressure, 1.0);
    EXPECT_EQ(s.InterpolateLinear(1, 0.5).length, 0);
    EXPECT_EQ(s.GetPoint(1).x, 3);

    // The curve draws the span one index later: points 1 to 2 for i = 0.
    TStrokeSample c = s.InterpolateCurve(-1, 0.5);
    EXPECT_DOUBLE_EQ(c.pressure, 0.5);
    EXPECT_EQ(c.length, 5);
    // i = count - 2 reads the last point three times: a zero chord.
    TStrokeSample d = s.InterpolateCurve(1, 0.3);
    EXPECT_EQ(d.length, 0);
    EXPECT_DOUBLE_EQ(d.x, 3);

    // On a straight evenly spaced line the curve stays on the line.
    CStroke line;
    Fill(line, {0, 10, 20, 30});
    TStrokeSample m = line.InterpolateCurve(0, 0.5);
    EXPECT_DOUBLE_EQ(m.x, 15);
    EXPECT_EQ(m.y, 0);
}

TEST(StrokeInterpolation, ExtrapolatedTail)
{
    CFakeTickClock clock;
    CStroke s;
    Fill(s, {0, 10, 20});
    TStrokePoint e0 = s.GetPointExtrapolated(3);
    EXPECT_DOUBLE_EQ(e0.x, 24);
    EXPECT_NEAR(e0.y, 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.GetPointExtrapolated(5).x, 32);  // three steps of 0.4 d
    EXPECT_EQ(s.GetPointExtrapolated(1).x, 10);

    // A bend keeps turning: 90 degrees per step after the last bend of 90.
    CStroke bend;
    bend.AddPoint(Pt(0, 0), 1, true, false);
    bend.AddPoint(Pt(10, 0), 1, true, false);
    bend.AddPoint(Pt(10, 10), 1, true, false);
    TStrokePoint t = bend.GetPointExtrapolated(3);
    EXPECT_NEAR(t.x, 6, 1e-9);
    EXPECT_NEAR(t.y, 10, 1e-9);

    // The last two equal: step 0, the last point again.
    CStroke still;
    still.allowDuplicate = 1;
    Fill(still, {0, 5, 5});
    EXPECT_EQ(still.GetPointExtrapolated(4).x, 5);

    // Pressure continues linearly, clamped; time continues in 32 bits.
    CStroke p;
    p.AddPoint(Pt(0, 0, 0.1, 100), 1, true, false);
    p.AddPoint(Pt(1, 0, 0.3, 0xFFFFFFF0u), 1, true, false);
    p.AddPoint(Pt(2, 0, 0.8, 0xFFFFFFFFu), 1, true, false);
    TStrokePoint q = p.GetPointExtrapolated(3);
    EXPECT_EQ(q.pressure, 1.0);
    EXPECT_EQ(q.time, 14u);  // 0xFFFFFFFF + 15 wraps
    // Fewer than three points: the last point.
    CStroke two;
    Fill(two, {1, 2});
    EXPECT_EQ(two.GetPointExtrapolated(7).x, 2);
}

TEST(StrokeSmoothing, ThirdsHalvesAndStabiliserLevels)
{
    CFakeTickClock clock;
    CStroke even;
    Fill(even, {0, 3, 6, 9});
    even.SmoothThirds();
    EXPECT_DOUBLE_EQ(even.GetPoint(0).x, 1);  // (2 P0 + P1) / 3
    EXPECT_DOUBLE_EQ(even.GetPoint(1).x, 3);
    EXPECT_DOUBLE_EQ(even.GetPoint(2).x, 6);
    EXPECT_DOUBLE_EQ(even.GetPoint(3).x, 8);

    CStroke h;
    h.allowDuplicate = 1;
    Fill(h, {0, 0, 9, 0, 0});
    h.SmoothHalves();
    const double want[] = {0, 4.5, 0, 4.5, 0};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(h.GetPoint(i).x, want[i]) << i;

    // The in-place form reads neighbours already smoothed.
    CStroke inPlace;
    inPlace.allowDuplicate = 1;
    Fill(inPlace, {0, 0, 9, 0, 0});
    inPlace.SmoothPoint(1);
    inPlace.SmoothPoint(2);
    EXPECT_DOUBLE_EQ(inPlace.GetPoint(1).x, 3);
    EXPECT_DOUBLE_EQ(inPlace.GetPoint(2).x, 4);

    // Level 3 = thirds, halves, thirds, halves.
    CStroke a, b;
    a.allowDuplicate = b.allowDuplicate = 1;
    Fill(a, {0, 0, 9, 0, 0, 4});
    Fill(b, {0, 0, 9, 0, 0, 4});
    StabiliseStroke(a, 3);
    b.SmoothThirds();
    b.SmoothHalves();
    b.SmoothThirds();
    b.SmoothHalves();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a.GetPoint(i).x, b.GetPoint(i).x);
    CStroke c;
    c.allowDuplicate = 1;
    Fill(c, {0, 0, 9});
    StabiliseStroke(c, 0);
    StabiliseStroke(c, 7);
    EXPECT_EQ(c.GetPoint(2).x, 9);
}

TEST(StrokeSmoothing, PointAngle)
{
    EXPECT_EQ(GetPointAngle(Pt(1, 1), Pt(1, 1)), 0);
    EXPECT_DOUBLE_EQ(GetPointAngle(Pt(1, 2), Pt(1, 1)), kPi / 2);
}

}  // namespace
}  // namespace vorn
