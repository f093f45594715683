/*
 * Checks how closed outlines are scan-converted into an 8-bit tiled mask, under the even-odd and
 * non-zero rules and for frame rings. Small builders make outlines whose filled pixels can be
 * worked out by hand; those tests size a mask, draw, then look at single pixels, counts or bounds.
 * Most run once plain and once smooth, since both paths must agree wherever edges lie on pixel
 * corners. The last test uses random outlines instead: it draws each through the converter and
 * through a slow reference built from the same crossing and span helpers, then compares every
 * pixel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <random>

#include "command_fixture.h"
#include "commands/shape_mask.h"
#include "foundation/image8.h"
#include "foundation/numeric.h"
#include "foundation/scan_spans.h"
#include "foundation/shape.h"

namespace vorn {
namespace {

// The corners are listed once, without repeating the first: the conversion closes the outline
// itself.
CShape Square(double x0, double y0, double x1, double y1)
{
    CShape s;
    s.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return s;
}

// A five-pointed star drawn in one stroke: its centre is wound twice.
CShape Star(double cx, double cy, double r)
{
    CShape s;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 4/5 of pi, or 144 degrees, so five steps make two full turns and wind
        // the centre twice. Starting at -pi/2 puts the first tip straight up, because y grows
        // downwards.
        const double a = -kPi / 2 + i * 4 * kPi / 5;
        s.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return s;
}

// One switch sets both flags together, so tests using this helper never see sub-sampling with
// rounded ends. That pairing is covered by the odd rounds of the random comparison.
TShapeFillParam Param(bool smooth)
{
    TShapeFillParam p;
    p.antialiasedEnds = smooth;
    p.subSampled = smooth;
    return p;
}

TEST(ShapeMask, SquareOnPixelCornersFillsExactlyItsPixels)
{
    for (bool smooth : {false, true}) {
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(40, 40));
        TShapeFillParam p = Param(smooth);
        EXPECT_EQ(RasterizeShapeMask(mask, Square(10, 10, 20, 20), 200, 255, &p), 1);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
                ASSERT_EQ(mask.GetPixel(x, y), inside ? 200 : 0) << smooth << ' ' << x << ',' << y;
            }
    }
}

TEST(ShapeMask, StarCentreByRule)
{
    for (bool smooth : {false, true}) {
        CImageTile8 evenOdd, nonZero;
        ASSERT_TRUE(evenOdd.Resize(100, 100));
        ASSERT_TRUE(nonZero.Resize(100, 100));
        TShapeFillParam p = Param(smooth);
        RasterizeShapeMask(evenOdd, Star(50, 50, 40), 255, 255, &p);
        RasterizeShapeMaskNonZero(nonZero, Star(50, 50, 40), 255, 255, &p);
        EXPECT_EQ(evenOdd.GetPixel(50, 50), 0) << smooth;
        EXPECT_EQ(nonZero.GetPixel(50, 50), 255) << smooth;
        // The top tip is at y = 10, so row 15 lies in the point of the star, where the outline
        // winds only once and the two rules agree.
        EXPECT_EQ(evenOdd.GetPixel(50, 15), 255) << smooth;  // in the top tip both fill
        EXPECT_EQ(nonZero.GetPixel(50, 15), 255) << smooth;
    }
}

TEST(ShapeMask, FrameRingFillsOnlyInsideItsOutline)
{
    // A ring 8 wide, and one wider than the square, whose inner edge turns
    // inside out: the square filled whole, nothing beside it.
    const struct {
        double width;
        uint8_t centre;
    } cases[] = {{8, 0}, {40, 255}};
    for (const auto& c : cases) {
        CShape2 ring;
        ring.SetFrameBorder(Square(4, 4, 28, 28).points, c.width, true);
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(40, 40));
        EXPECT_EQ(RasterizeFrameRingMask(mask, ring, 255, 255, nullptr), 1);
        EXPECT_EQ(mask.GetPixel(6, 16), 255) << c.width;
        EXPECT_EQ(mask.GetPixel(16, 16), c.centre) << c.width;
        // The square runs from 4 to 28, so it holds 24 * 24 = 576 pixels. A width of 8 leaves a
        // hole from 12 to 20, 64 pixels, and 512 stay set; a width of 40 leaves no hole.
        EXPECT_EQ(CountSet(mask), c.centre ? 24 * 24 : 24 * 24 - 8 * 8) << c.width;
    }
}

TEST(ShapeMask, ThinSpikeAndClipping)
{
    // A spike 0.2 wide: partial coverage when smooth, one whole pixel a row otherwise.
    CShape spike;
    spike.points = {{10.4, 2}, {10.6, 2}, {10.6, 30}, {10.4, 30}};
    CImageTile8 plain, smooth;
    ASSERT_TRUE(plain.Resize(32, 32));
    ASSERT_TRUE(smooth.Resize(32, 32));
    TShapeFillParam p0 = Param(false), p1 = Param(true);
    RasterizeShapeMask(plain, spike, 255, 255, &p0);
    RasterizeShapeMask(smooth, spike, 255, 255, &p1);
    EXPECT_EQ(CountSet(plain), 28);
    // The spike straddles the centre of column 10, so the check accepts either column but demands
    // that exactly one is inked.
    EXPECT_EQ(plain.GetPixel(10, 10) + plain.GetPixel(11, 10), 255);
    EXPECT_GT(smooth.GetPixel(10, 10), 0);
    // A fifth of the pixel is covered, about 51 of 255, so a bound of 128 leaves room for
    // rounding.
    EXPECT_LT(smooth.GetPixel(10, 10), 128);

    // Partly at negative coordinates: only the canvas part; wholly outside: 0.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(32, 32));
    EXPECT_EQ(RasterizeShapeMask(mask, Square(-10, -10, 5, 5), 255, 255, &p1), 1);
    EXPECT_EQ(SetPixelBounds(mask), NRECT(0, 0, 5, 5));
    EXPECT_EQ(RasterizeShapeMask(mask, Square(0, -20, 5, -10), 255, 255, &p1), 0);
    CShape two;
    two.points = {{1, 1}, {5, 5}};
    // Two points enclose no area, so the call reports 0 just as it does for a shape wholly off the
    // canvas.
    EXPECT_EQ(RasterizeShapeMask(mask, two, 255, 255, &p1), 0);
}

TEST(ShapeMask, ValuesMixByCoverage)
{
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(32, 32));
    TSpanOp full;
    full.value = 255;
    mask.SpanFillRect(full, 0, 0, 32, 32);
    TShapeFillParam p = Param(true);
    RasterizeShapeMask(mask, Square(4, 4, 10.5, 10), 128, 255, &p);
    EXPECT_EQ(mask.GetPixel(5, 5), 128);                       // full coverage gives the value
    // The right edge at 10.5 covers half of column 10. The new value weighs 127 and the old one
    // 128, so (16256 + 32640) / 255 gives 191 in whole numbers.
    EXPECT_EQ(mask.GetPixel(10, 5), (128 * 127 + 255 * 128) / 255);  // half a pixel: mixed
    EXPECT_EQ(mask.GetPixel(20, 20), 255);
}

// Mended: more than 255 crossings on a row used to stop the conversion and
// leave the rest of the shape unfilled.
TEST(ShapeMask, CombOfManyTeethFillsCompletely)
{
    CShape comb;
    const int teeth = 300;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth is 2 wide and starts every 4 pixels, so a row through the teeth meets 600
        // sides. Tooth i fills columns 4i and 4i + 1 and leaves the next two empty.
        comb.points.push_back({i * 4.0, 0});
        comb.points.push_back({i * 4.0, 10});
        comb.points.push_back({i * 4.0 + 2, 10});
        comb.points.push_back({i * 4.0 + 2, 0});
    }
    // The back of the comb runs along y = -1, above the canvas, so it closes the outline without
    // inking any row.
    comb.points.push_back({teeth * 4.0, -1});
    comb.points.push_back({0, -1});
    for (bool smooth : {false, true}) {
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(1300, 12));
        TShapeFillParam p = Param(smooth);
        EXPECT_EQ(RasterizeShapeMask(mask, comb, 255, 255, &p), 1);
        for (int i : {0, 150, teeth - 1}) {
            EXPECT_EQ(mask.GetPixel(i * 4, 5), 255) << smooth << ' ' << i;
            EXPECT_EQ(mask.GetPixel(i * 4 + 2, 5), 0) << smooth << ' ' << i;
        }
    }
}

// The supersampled rule written plainly: every sub-scanline's spans drawn
// into a work row with the row fills, every pixel resolved through the
// tiled image's own pixel mix.
void ReferenceSupersampled(CImageTile8& mask, const CShape& shape, uint8_t value, uint8_t opacity,
                           bool antialiased, bool nonZero)
{
    CPolySides sides;
    const size_t n = shape.points.size();
    // The modulo joins the last point to the first; without that side the crossings on some rows
    // would not pair up.
    for (size_t i = 0; i < n; ++i) sides.AddSide(shape.points[i], shape.points[(i + 1) % n]);
    sides.Prepare();
    CImage8 work(mask.width, 4);
    std::vector<TScanCrossing> crossings;
    std::vector<TScanSpan> spans;
    for (int r = 0; r < mask.height; ++r) {
        // The four work rows are reused for every mask row, so they must be emptied first or
        // coverage would leak downwards.
        work.Fill(0);
        for (int k = 0; k < 4; ++k) {
            // Samples sit at the middle of each quarter row: r + 0.125, 0.375, 0.625 and 0.875.
            GatherCrossings(sides, r + (k + 0.5) * 0.25, crossings);
            (nonZero ? NonZeroSpans : EvenOddSpans)(crossings, true, spans);
            for (const TScanSpan& span : spans) {
                if (antialiased) {
                    work.FillHLineAntialiased(span.start, span.end, k, opacity, 255);
                } else {
                    int first, last;
                    RoundedSpan(span, first, last);
                    work.FillHLine(first, last, k, opacity, 255);
                }
            }
        }
        for (int x = 0; x < mask.width; ++x) {
            int sum = 0;
            for (int k = 0; k < 4; ++k) sum += work.GetPixel(x, k);
            // The average of four rows is the blend weight. Two rows at 255 give 510 / 4 = 127; a
            // sum below 4 rounds to nothing and leaves the pixel alone. The largest sum, 1020,
            // gives 255 and still fits a byte.
            if (sum / 4) mask.BlendPixel(x, r, value, static_cast<uint8_t>(sum / 4));
        }
    }
}

// The converter's shortcut for wholly covered pixels gives what the plain
// rule gives, pixel for pixel, on random self-intersecting outlines over a
// mask that already holds values.
TEST(ShapeMask, SupersampledRowsMatchThePlainRule)
{
    std::mt19937 random(7);
    // The range reaches past all four sides of the 260 by 270 mask, so clipping is exercised too.
    std::uniform_real_distribution<double> coordinate(-20, 300);
    for (int round = 0; round < 12; ++round) {
        CShape shape;
        const int points = 3 + (round % 12) * 3;
        for (int i = 0; i < points; ++i) shape.points.push_back({coordinate(random), coordinate(random)});
        // The periods 2 and 3 bring up all four pairings of span ends and fill rule within twelve
        // rounds. Value 0 falls on rounds 0, 4 and 8, where the fill lowers the base of 90 instead
        // of raising it.
        const bool antialiased = round % 2 == 0, nonZero = round % 3 == 0;
        const uint8_t value = round % 4 == 0 ? 0 : 180, opacity = round % 5 == 0 ? 140 : 255;
        CImageTile8 fast, plain;
        ASSERT_TRUE(fast.Resize(260, 270));
        ASSERT_TRUE(plain.Resize(260, 270));
        TSpanOp base;
        base.value = 90;
        fast.SpanFillRect(base, 40, 40, 100, 200);
        plain.SpanFillRect(base, 40, 40, 100, 200);
        TShapeFillParam p;
        p.antialiasedEnds = antialiased;
        // Sub-sampling stays on in every round because the reference knows no other mode.
        p.subSampled = true;
        if (nonZero)
            RasterizeShapeMaskNonZero(fast, shape, value, opacity, &p);
        else
            RasterizeShapeMask(fast, shape, value, opacity, &p);
        ReferenceSupersampled(plain, shape, value, opacity, antialiased, nonZero);
        for (int y = 0; y < 270; ++y)
            for (int x = 0; x < 260; ++x)
                ASSERT_EQ(fast.GetPixel(x, y), plain.GetPixel(x, y)) << "round " << round << " at " << x << ',' << y;
    }
}

}  // namespace
}  // namespace vorn
