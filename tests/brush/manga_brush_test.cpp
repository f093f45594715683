#include "brush/manga_brush.h"

#include <gtest/gtest.h>

#include "brush_fixture.h"
#include "foundation/pixel_blend.h"
#include "platform/random15.h"

namespace vorn {
namespace {

constexpr int kW = 200, kH = 120;

TBrushDrawParam Param(double size, TBpp32 color = 0xFF000000u)
{
    TBrushDrawParam p;
    p.size = size;
    p.color = color;
    return p;
}

TEST(DabRenderer, DrawLatestWaitsForItsNeighbours)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    CMangaBrush r;
    r.kind = kRenderPen;
    t.Bind(r, 8);
    CBrushInfo brush;
    CBrushStroke s;
    s.SetBrushInfo(&brush);
    s.smoothing = 0;
    AddPoints(s, {{10, 60, 1}, {50, 60, 1}, {90, 60, 1}, {130, 60, 1}});
    NRECT rect;
    EXPECT_FALSE(r.DrawLatest(s, rect, Param(6), true));
    EXPECT_EQ(t.maskA.CountTiles(), 0);
    AddPoints(s, {{170, 60, 1}});
    ASSERT_TRUE(r.DrawLatest(s, rect, Param(6), true));
    // The curve between points 1 and 2: from x 50 up to (not through) 90.
    EXPECT_EQ(t.maskA.GetPixel(50, 60), 255);
    EXPECT_EQ(t.maskA.GetPixel(85, 60), 255);
    EXPECT_EQ(t.maskA.GetPixel(40, 60), 0);
    EXPECT_EQ(t.maskA.GetPixel(100, 60), 0);
    EXPECT_LE(rect.x, 47);
    EXPECT_GE(rect.x + rect.width, 92);
    EXPECT_EQ(t.layer8.GetPixel(60, 60), 255);  // composited in the ink of black
    EXPECT_EQ(s.bounds, rect);

    // Straight lines need three points and draw span n - 3.
    CBrushStroke line;
    line.SetBrushInfo(&brush);
    line.curveInterpolation = 0;
    line.smoothing = 0;
    AddPoints(line, {{10, 20, 1}, {40, 20, 1}});
    t.Bind(r, 8);
    EXPECT_FALSE(r.DrawLatest(line, rect, Param(4), true));
    AddPoints(line, {{70, 20, 1}});
    ASSERT_TRUE(r.DrawLatest(line, rect, Param(4), true));
    EXPECT_EQ(t.maskA.GetPixel(20, 20), 255);
    EXPECT_EQ(t.maskA.GetPixel(50, 20), 0);
}

TEST(DabRenderer, RadiusFloorsAndPressureOpacity)
{
    CFakeTickClock clock;
    CBrushInfo brush;
    CBrushStroke s;
    StraightStroke(s, brush, {{10.5, 10.5, 0}, {10.6, 10.5, 0}});
    // Pressure 0 on a one-pixel brush: radius 0.1, or 0.5 without antialias.
    for (int aa = 0; aa <= 1; ++aa) {
        TBrushTarget t(32, 32);
        CMangaBrush r;
        r.kind = kRenderPen;
        t.Bind(r, 8);
        TBrushDrawParam p = Param(1);
        p.antialias = static_cast<uint8_t>(aa);
        NRECT rect;
        r.DrawSegment(s, rect, p, 0, 1);
        EXPECT_EQ(t.maskA.GetPixel(10, 10), aa ? 2 : 255) << aa;  // 0.1: 1 of 121 samples
    }
    // Opacity 100% with pressTrans, pressure 0.5 and exponent 1: 127.
    brush.pressTrans = 1;
    brush.pressWidth = 0;
    CBrushStroke half;
    StraightStroke(half, brush, {{16, 16, 0.5}, {16.5, 16, 0.5}});
    TBrushTarget t(32, 32);
    CMangaBrush r;
    r.kind = kRenderPen;
    t.Bind(r, 8);
    NRECT rect;
    r.DrawSegment(half, rect, Param(10), 0, 1);
    EXPECT_EQ(t.maskA.GetPixel(16, 16), 127);
}

// The alpha along a horizontal line through a stroke that crosses itself.
TEST(DabRenderer, PenKeepsOneOpacityWhereAirbrushBuildsUp)
{
    CFakeTickClock clock;
    SeedRandom15(7);
    CBrushInfo brush;
    for (int kind : {kRenderPen, kRenderAirbrush}) {
        brush.alpha = kind == kRenderPen ? 0.5 : 0.03;
        TBrushTarget t(kW, kH);
        CMangaBrush r;
        r.kind = static_cast<int8_t>(kind);
        t.Bind(r, 32);
        CBrushStroke s;
        // Right along y = 60, then back down across it at x = 100.
        StraightStroke(s, brush, {{20, 60, 1}, {180, 60, 1}, {180, 20, 1}, {100, 20, 1}, {100, 100, 1}});
        NRECT rect;
        ASSERT_TRUE(r.DrawSegment(s, rect, Param(12), 0, 4));
        const int once = AlphaOf(t.layer32.GetPixel(60, 60));
        const int crossed = AlphaOf(t.layer32.GetPixel(100, 60));
        EXPECT_GT(once, 0);
        if (kind == kRenderPen) {
            EXPECT_EQ(once, 127);
            EXPECT_EQ(crossed, once);
        } else {
            EXPECT_GT(crossed, once + 20);
        }
    }
}

// A whole-stroke redraw (the stabiliser's, or a click's) after the pen
// rested: points a fraction of a pixel apart, then a long span. The step
// that suits the short span must not carry the walk past the long one.
TEST(DabRenderer, AShortSpanDoesNotSkipTheSpansAfterIt)
{
    CFakeTickClock clock;
    CBrushInfo brush;
    struct TCase {
        uint8_t curve;
        double size;
        double rest;  // distance of the resting point from the first
    } cases[] = {{0, 100, 0.5}, {0, 30, 0.05}, {1, 100, 0.5}, {1, 60, 0.2}};
    for (const TCase& c : cases) {
        TBrushTarget t(kW, kH);
        CMangaBrush r;
        r.kind = kRenderPen;
        t.Bind(r, 8);
        CBrushStroke s;
        s.SetBrushInfo(&brush);
        s.curveInterpolation = c.curve;
        // The curve's stroke holds its first point twice, as the input
        // controller makes it, so that its first span is drawn.
        s.allowDuplicate = 1;
        if (c.curve) AddPoints(s, {{10, 60, 1}});
        AddPoints(s, {{10, 60, 1}, {10 + c.rest, 60, 1}, {190, 60, 1}});
        NRECT rect;
        ASSERT_TRUE(r.DrawSegment(s, rect, Param(c.size), 0, s.GetCount()));
        for (int x = 10; x <= 190; x += 10)
            EXPECT_EQ(t.maskA.GetPixel(x, 60), 255) << "curve " << int(c.curve) << " size " << c.size << " x " << x;
    }
}

TEST(DabRenderer, RestartReinitialisesTheWatercolour)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    TSpanOp32 white;
    white.color = 0xFFFFFFFF;
    CMangaBrush r;
    r.kind = kRenderWatercolor;
    CBrushInfo brush;
    brush.type = kBrushWatercolor;
    CBrushStroke s;
    StraightStroke(s, brush, {{50, 60, 1}, {150, 60, 1}, {180, 60, 1}});
    NRECT rect;
    double first = 0;
    for (int pass = 0; pass < 2; ++pass) {
        t.layer32.FreeAllTiles();
        t.layer32.FillRect(white, 0, 0, 100, kH);
        t.Bind(r, 32);
        SeedRandom15(3);
        brush.carried.r = -1;
        // The second pass starts before the first pass's end index.
        ASSERT_TRUE(r.DrawSegment(s, rect, Param(10), 0, 1));
        if (pass == 0) {
            first = brush.carried.r;
            r.DrawSegment(s, rect, Param(10), 1, 2);
            EXPECT_EQ(r.lastIndex, 2);
        }
    }
    EXPECT_EQ(brush.carried.r, first);
    // The first step placed a dab at point 0, in the colour picked up there.
    EXPECT_EQ(AlphaOf(t.layer32.GetPixel(50, 60)), 255);
    EXPECT_GT(RedOf(t.layer32.GetPixel(50, 60)), 150);
}

TEST(DabRenderer, ProtectAlphaKeepsTheLayersAlpha)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    TSpanOp32 half;
    half.color = 0x80FFFFFF;
    t.layer32.FillRect(half, 0, 0, 100, kH);
    CMangaBrush r;
    r.kind = kRenderPen;
    r.protectAlpha = 1;
    t.Bind(r, 32);
    CBrushInfo brush;
    CBrushStroke s;
    StraightStroke(s, brush, {{60, 60, 1}, {140, 60, 1}});
    NRECT rect;
    r.DrawSegment(s, rect, Param(10, 0xFF0000FF), 0, 1);
    EXPECT_EQ(t.layer32.GetPixel(80, 60), 0x800000FFu);
    EXPECT_EQ(AlphaOf(t.layer32.GetPixel(120, 60)), 0);
}

TEST(DabRenderer, OneBitEdgePenLeavesARingAndPenHonoursTheSelection)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    CMangaBrush r;
    r.kind = kRenderEdgePen;
    t.Bind(r, 1);
    CBrushInfo brush;
    CBrushStroke s;
    StraightStroke(s, brush, {{100, 60, 1}, {100.01, 60, 1}});
    TSpanOp ink;
    ink.value = 1;
    t.layer1.FillRect1(ink, 90, 50, 20, 20);  // ink under the centre is cleared too
    t.Bind(r, 1);
    NRECT rect;
    r.DrawSegment(s, rect, Param(40), 0, 1);
    EXPECT_EQ(t.layer1.GetPixel(100, 60), 0);  // inside 0.75 R = 15
    EXPECT_EQ(t.layer1.GetPixel(100 + 17, 60), 1);
    EXPECT_EQ(t.layer1.GetPixel(100 - 18, 60), 1);
    EXPECT_EQ(t.layer1.GetPixel(100 + 22, 60), 0);

    // Radius 12 with a selection: only where it is 128 or more.
    TBrushTarget u(kW, kH);
    CImageTile8 sel;
    EXPECT_TRUE(sel.Resize(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) sel.SetPixel(x, y, x < 100 ? 128 : 127);
    CMangaBrush pen;
    pen.kind = kRenderPen;
    u.Bind(pen, 1, &sel);
    CBrushStroke p;
    StraightStroke(p, brush, {{100, 60, 1}, {100.01, 60, 1}});
    pen.DrawSegment(p, rect, Param(24), 0, 1);
    EXPECT_EQ(u.layer1.GetPixel(95, 60), 1);
    EXPECT_EQ(u.layer1.GetPixel(100, 60), 0);
    // Without the selection the fast disc fills the whole span.
    u.Bind(pen, 1);
    pen.DrawSegment(p, rect, Param(24), 0, 1);
    EXPECT_EQ(u.layer1.GetPixel(105, 60), 1);
}

TEST(DabRenderer, EraserOnEightAndThirtyTwoBits)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    t.layer8.Fill(200);
    t.layer32.Fill(0xFF336699);
    CBrushInfo brush;
    brush.type = kBrushEraser;
    brush.alpha = 0.5;
    CBrushStroke s;
    StraightStroke(s, brush, {{50, 60, 1}, {150, 60, 1}});
    for (int depth : {8, 32}) {
        CMangaBrush r;
        r.kind = kRenderEraser;
        t.Bind(r, depth);
        NRECT rect;
        r.DrawSegment(s, rect, Param(10), 0, 1);
    }
    EXPECT_EQ(t.layer8.GetPixel(100, 60), 200 - 127 * 255 / 255 + 0);  // subtract o x c / 255 with o 255
    EXPECT_EQ(AlphaOf(t.layer32.GetPixel(100, 60)), 255 - 127);
    EXPECT_EQ(t.layer8.GetPixel(100, 80), 200);
}

TEST(DabRenderer, DotPenPlotsAlongTheRawPoints)
{
    CFakeTickClock clock;
    TBrushTarget t(kW, kH);
    CBrushInfo brush;
    brush.dotSize = 2;
    CBrushStroke s;
    s.SetBrushInfo(&brush);
    s.curveInterpolation = 0;
    s.AddPoint(TStrokePoint{10.5, 10.5, 1, 0, 0, 0, 0}, 1, true, true);
    AddPoints(s, {{30.5, 10.5, 1}});
    CMangaBrush r;
    r.kind = kRenderDotPen;
    t.Bind(r, 1);
    NRECT rect;
    ASSERT_TRUE(r.DrawSegment(s, rect, Param(1), 0, 7));
    for (int x = 10; x <= 31; ++x) EXPECT_EQ(t.layer1.GetPixel(x, 11), 1) << x;
    EXPECT_EQ(t.layer1.GetPixel(32, 11), 0);
    EXPECT_EQ(rect, NRECT(10 - 3 - 2, 10 - 3 - 2, 20 + 6 + 4, 6 + 4));
}

TEST(DabRenderer, PreviewIsRepeatableAndShowsTheChecker)
{
    CBrushInfo eraser;
    eraser.type = kBrushEraser;
    eraser.SetSizeAndPressure(8, 0, 0, 0);
    CImage32 a, b;
    EXPECT_TRUE(a.Create(120, 40));
    EXPECT_TRUE(b.Create(120, 40));
    CMangaBrush::DrawPreview(&eraser, a, 42);
    CMangaBrush::DrawPreview(&eraser, b, 42);
    int grey = 0, checker = 0, differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TBpp32 p = a.GetPixel(x, y);
            grey += p == 0xFFB0B0B0u;
            checker += p == 0xFFFFFFFFu || p == 0xFFE8E8E8u;
            differ += p != b.GetPixel(x, y);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(grey, 2000);
    EXPECT_GT(checker, 300);  // the stroke cuts through the grey to the checker
    CMangaBrush::DrawPreview(nullptr, a, 1);
    EXPECT_EQ(a.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(a.GetPixel(5, 0), 0xFFE8E8E8u);
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Points far outside any layer (a runaway tail, a broken tablet packet) draw
// nothing and report a rectangle whose sums stay in range.
TEST(DabRenderer, FarPointsStayInRange)
{
    CFakeTickClock clock;
    TBrushTarget t(64, 64);
    CBrushInfo brush;
    CBrushStroke s;
    StraightStroke(s, brush, {{-1e15, 3e14, 1}, {1e15, -2e14, 1}});
    for (int depth : {32, 8, 1}) {
        CMangaBrush r;
        r.kind = kRenderEdgePen;
        t.Bind(r, depth);
        NRECT rect;
        r.DrawSegment(s, rect, Param(20), 0, 1);
        EXPECT_GE(rect.width, 0);
        EXPECT_EQ(t.maskA.CountTiles(), 0);
    }
}

}  // namespace
}  // namespace vorn
