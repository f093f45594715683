#include "brush/fill_style.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

constexpr TBpp32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

int Blue(TBpp32 c) { return static_cast<int>(c & 0xFF); }

TEST(FillStyle, VerticalLinearClampGradient)
{
    CFiller f;
    ASSERT_NE(f.AddGradient(10, 0, kBlack, 10, 100, kWhite, TFillerGradient::kLinear,
                            TFillerGradient::kClamp, TFillerGradient::kTwoColours),
              nullptr);
    for (int x : {-50, 0, 10, 300}) {
        EXPECT_EQ(f.GetColor(x, 0), kBlack);
        EXPECT_EQ(f.GetColor(x, -20), kBlack);
        EXPECT_EQ(f.GetColor(x, 100), kWhite);
        EXPECT_EQ(f.GetColor(x, 150), kWhite);
        EXPECT_EQ(f.GetColor(x, 50), f.GetColor(0, 50));  // rows are uniform
    }
    EXPECT_EQ(Blue(f.GetColor(0, 50)), 127);
}

TEST(FillStyle, RepeatAndMirrorWrap)
{
    CFiller repeat;
    repeat.AddGradient(0, 0, kBlack, 256, 0, kWhite, TFillerGradient::kLinear,
                       TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    const TFillerGradient& g = repeat.entries.Get(0)->gradient;
    EXPECT_EQ(g.Ramp(0, 0), 0);
    EXPECT_EQ(g.Ramp(255, 0), 255);
    EXPECT_EQ(g.Ramp(256, 0), 0);    // restarts at every multiple of the length
    EXPECT_EQ(g.Ramp(-1, 0), 255);   // t = -1/256

    CFiller mirror;
    mirror.AddGradient(0, 0, kBlack, 256, 0, kWhite, TFillerGradient::kLinear,
                       TFillerGradient::kMirror, TFillerGradient::kTwoColours);
    const TFillerGradient& m = mirror.entries.Get(0)->gradient;
    EXPECT_EQ(m.Ramp(100, 0), 100);
    EXPECT_EQ(m.Ramp(256, 0), 255);  // back down over the second length
    EXPECT_EQ(m.Ramp(356, 0), 155);
    EXPECT_EQ(m.Ramp(-100, 0), 100);
}

TEST(FillStyle, CircleRamps)
{
    struct Case { uint8_t shape, wrap; int v50; } cases[] = {
        {TFillerGradient::kCircle, TFillerGradient::kClamp, 63},    // squared distance
        {TFillerGradient::kCircle, TFillerGradient::kRepeat, 127},  // distance
        {TFillerGradient::kCircle, TFillerGradient::kMirror, 127},
        {TFillerGradient::kCircle2, TFillerGradient::kClamp, 192},
    };
    for (auto& k : cases) {
        CFiller f;
        f.AddGradient(0, 0, kBlack, 100, 0, kWhite, k.shape, k.wrap, TFillerGradient::kTwoColours);
        EXPECT_EQ(f.entries.Get(0)->gradient.Ramp(50, 0), k.v50) << int(k.shape) << int(k.wrap);
        EXPECT_EQ(f.entries.Get(0)->gradient.Ramp(0, -50), k.v50);
    }
    CFiller reversed;  // circle2 puts c1 at the centre
    reversed.AddGradient(0, 0, kBlack, 100, 0, kWhite, TFillerGradient::kCircle2,
                         TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(reversed.GetColor(0, 0), kWhite);
    EXPECT_EQ(reversed.GetColor(200, 0), kBlack);
}

TEST(FillStyle, ZeroLengthGradients)
{
    CFiller circle;
    circle.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kCircle,
                       TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(circle.GetColor(5, 5), kWhite);
    CFiller ring;
    ring.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kCircle,
                     TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    EXPECT_EQ(ring.GetColor(40, 9), kBlack);
    CFiller line;  // a hard edge across x = 5
    line.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kLinear,
                     TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(line.GetColor(4, 0), kBlack);
    EXPECT_EQ(line.GetColor(6, 0), kWhite);
}

TEST(FillStyle, ForeSourceFadesOverTheBase)
{
    CFiller f;
    f.AddGradient(0, 0, kRed, 100, 0, 0, TFillerGradient::kLinear, TFillerGradient::kClamp,
                  TFillerGradient::kFore);
    EXPECT_EQ(f.GetColor(0, 0), kRed);
    EXPECT_EQ(f.GetColor(100, 0), kWhite);
    f.entries.Get(0)->enabled = 0;  // a disabled entry is skipped
    EXPECT_EQ(f.GetColor(0, 0), kWhite);
}

TEST(FillStyle, PlacementMovesAndScalesTheRamp)
{
    CFiller f;
    f.AddGradient(0, 0, kBlack, 100, 0, kWhite, TFillerGradient::kLinear,
                  TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    f.SetPlacement(10, 0, 2.0);
    const TFillerGradient& g = f.entries.Get(0)->gradient;
    EXPECT_EQ(g.Ramp(10, 0), 0);
    EXPECT_EQ(g.Ramp(110, 0), 127);
    EXPECT_EQ(g.placedLengthSq, 40000);
}

TEST(FillStyle, CapacityAndIndependentCopies)
{
    CFiller f;
    f.baseColor = 0xFF123456;
    for (int i = 0; i < CFiller::kMaxEntries; ++i) {
        ASSERT_NE(f.AddGradient(0, 0, kBlack, i + 1, 0, kWhite, 0, 0, 0), nullptr);
    }
    EXPECT_EQ(f.AddGradient(0, 0, kBlack, 1, 0, kWhite, 0, 0, 0), nullptr);
    EXPECT_EQ(f.entries.count, 32);

    CFiller copy;
    copy.AddGradient(0, 0, kRed, 1, 0, kRed, 0, 0, 0);
    copy.flag = 7;
    copy = f;
    EXPECT_EQ(copy.entries.count, 32);
    EXPECT_EQ(copy.baseColor, 0xFF123456u);
    EXPECT_EQ(copy.flag, 7);  // not copied
    f.entries.Get(3)->gradient.c0 = kRed;
    EXPECT_EQ(copy.entries.Get(3)->gradient.c0, kBlack);
    EXPECT_EQ(copy.entries.Get(3)->gradient.p1.x, 4);
}

}  // namespace
}  // namespace vorn
