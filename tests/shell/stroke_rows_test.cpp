#include "shell/stroke_rows.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;

CStrokeAnalyzer::TPointList Stroke(size_t count, double pressure, double altitude, double turn)
{
    CStrokeAnalyzer::TPointList points(count);
    for (TStrokePoint& p : points) {
        p.pressure = pressure;
        p.altitude = altitude;
        p.orientationB = turn;
    }
    return points;
}

TEST(StrokeRowsTest, PressureGraphRisesFromTheRowBottom)
{
    CStrokeAnalyzer analyzer;
    analyzer.timeLimit = 0;
    analyzer.AddStroke(Stroke(1, 0.5, 0, 0));  // one point: a flat graph, no needles
    CImage32 image(200, 100);
    DrawStrokeRows(image, analyzer, 0);
    for (int x : {100, 198}) {
        EXPECT_NE(image.GetPixel(x, 46), kWhite) << x;  // 24 pixels of graph above the frame
        EXPECT_NE(image.GetPixel(x, 24), kWhite) << x;
        EXPECT_EQ(image.GetPixel(x, 23), kWhite) << x;
    }
    EXPECT_EQ(image.GetPixel(100, 48), kGrey);  // below the only row
    EXPECT_NE(image.GetPixel(100, 0), kWhite);  // the frame
}

TEST(StrokeRowsTest, AnUpturnedPenPointsUpTwoRowsHighAndTheMouseDrawsNoNeedles)
{
    CStrokeAnalyzer analyzer;
    analyzer.timeLimit = 0;
    analyzer.AddStroke(Stroke(5, 0, -1, 0));  // erasing, turned 0: 64 pixels straight up
    analyzer.AddStroke(Stroke(5, 0, 0, 0));   // the mouse: no needles
    CImage32 image(200, 100);
    DrawStrokeRows(image, analyzer, 0);
    // The older stroke is the lower row (48..95); its needles at x = 16, 32,
    // ... start at y 72 and end at 8, inside the newer row.
    for (int x : {16, 160}) {
        EXPECT_NE(image.GetPixel(x, 60), kWhite) << x;
        EXPECT_NE(image.GetPixel(x, 30), kWhite) << x;
        EXPECT_EQ(image.GetPixel(x, 80), kWhite) << x;
    }
    EXPECT_EQ(image.GetPixel(24, 30), kWhite);
    EXPECT_EQ(image.GetPixel(24, 60), kWhite);
}

TEST(StrokeRowsTest, ScrollingByARowMovesTheListByOneRow)
{
    CStrokeAnalyzer analyzer;
    analyzer.timeLimit = 0;
    for (int i = 0; i < 10; ++i) analyzer.AddStroke(Stroke(3 + i, 0.1 * i, 0, 0));
    CImage32 top(120, 200), scrolled(120, 200);
    DrawStrokeRows(top, analyzer, 0);
    DrawStrokeRows(scrolled, analyzer, kStrokeRowHeight);
    for (int y = 0; y + kStrokeRowHeight < 200; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(scrolled.GetPixel(x, y), top.GetPixel(x, y + kStrokeRowHeight)) << x << ',' << y;

    CStrokeAnalyzer empty;
    DrawStrokeRows(top, empty, 0);
    EXPECT_TRUE(top.IsAll(kGrey));
}

}  // namespace
}  // namespace vorn
