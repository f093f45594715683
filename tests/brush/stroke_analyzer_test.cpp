#include "brush/stroke_analyzer.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

CStrokeAnalyzer::TPointList Stroke(uint32_t start, uint32_t end)
{
    TStrokePoint a, b;
    a.time = start;
    b.time = end;
    return {a, b};
}

TEST(StrokeAnalyzer, GroupsByThePauseBetweenStrokes)
{
    CStrokeAnalyzer an;
    an.AddStroke(Stroke(100, 200));
    an.AddStroke(Stroke(1199, 1300));  // 999 ms: same group
    EXPECT_EQ(an.GetStrokeCount(), 2u);
    an.AddStroke(Stroke(2300, 2400));  // 1000 ms: a new group
    EXPECT_EQ(an.GetStrokeCount(), 1u);
    EXPECT_EQ(an.GetStroke(0)[0].time, 2300u);
    an.AddStroke(Stroke(0xFFFFFFF0u, 0xFFFFFFFFu));  // far later
    an.AddStroke(Stroke(5, 10));                     // 6 ms after a wrap: still the group
    EXPECT_EQ(an.GetStrokeCount(), 2u);
    an.AddStroke(Stroke(3, 4));  // earlier than the last end: a huge difference
    EXPECT_EQ(an.GetStrokeCount(), 1u);
    an.Clear();
    EXPECT_EQ(an.GetStrokeCount(), 0u);
}

TEST(StrokeAnalyzer, LimitZeroKeepsABoundedGroup)
{
    CStrokeAnalyzer an;
    an.timeLimit = 0;
    for (uint32_t i = 0; i < CStrokeAnalyzer::kMaxStrokes + 10; ++i) an.AddStroke(Stroke(i * 5000, i * 5000 + 1));
    EXPECT_EQ(an.GetStrokeCount(), CStrokeAnalyzer::kMaxStrokes);
    EXPECT_EQ(an.GetStroke(0)[0].time, 10u * 5000);  // the oldest dropped first
    an.AddStroke({});
    EXPECT_EQ(an.GetStrokeCount(), CStrokeAnalyzer::kMaxStrokes);
    EXPECT_TRUE(an.GetStroke(an.GetStrokeCount() - 1).empty());
}

}  // namespace
}  // namespace vorn
