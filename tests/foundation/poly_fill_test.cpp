/*
 * Fills polygons into small blank images and checks which pixels were painted and with what alpha.
 * Whole-shape calls take a CShape directly, while the lower path collects edges in a CPolySides,
 * prepares it and then fills a range of rows. The even-odd and non-zero rules go through the same
 * checks where they should agree, and are set against each other where outlines cross or nest. A
 * TShapeFillParam carries the smoothing options and the colour source into a fill and brings the
 * painted area back in its dirty rectangle.
 */
#include "foundation/poly_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/colour_source.h"
#include "foundation/image32.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"

namespace vorn {
namespace {

// Opaque and not zero, so Painted can tell it from the blank background.
constexpr TBpp32 kInk = 0xFF000080;

CShape Polygon(std::initializer_list<CVector2<double>> points)
{
    CShape s;
    s.points = points;
    return s;
}

// Corners run clockwise on screen, with y pointing down. The right and bottom edges are exclusive:
// 10 to 20 paints pixels 10 to 19.
CShape Square(double x0, double y0, double x1, double y1)
{
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A five-pointed star drawn in one stroke, so its edges cross.
CShape Star(double cx, double cy, double r)
{
    CShape s;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 4/5 of pi, or 144 degrees, so the stroke visits every second corner and
        // winds twice round the centre. The start at -pi/2 puts the first point at the top.
        double a = -kPi / 2 + i * 4 * kPi / 5;
        s.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return s;
}

// A transparent image.
struct Blank : CImage32 {
    Blank(int w, int h) : CImage32(w, h) { Fill(0); }
};

// The painted pixels of the image as the rectangle they span, and their count.
int Painted(const CImage32& image, NRECT* bounds = nullptr)
{
    int n = 0;
    NRECT r;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.GetPixel(x, y)) continue;
            ++n;
            r.AddPoint(x, y);
        }
    }
    if (bounds) *bounds = r;
    return n;
}

using TFill = int (*)(CImage32&, const CShape&, TBpp32, uint8_t, TShapeFillParam&);

TEST(PolyFill, SquareCoversItsPixelsByEitherRule)
{
    for (TFill fill : {FillShapeSpans32, FillShapeSpansNonZero32}) {
        Blank image(32, 32);
        TShapeFillParam param;
        ASSERT_EQ(fill(image, Square(10, 10, 20, 20), kInk, 255, param), 1);
        NRECT bounds;
        EXPECT_EQ(Painted(image, &bounds), 100);
        EXPECT_EQ(bounds, NRECT(10, 10, 10, 10));
        EXPECT_EQ(image.GetPixel(10, 10), kInk);
        EXPECT_TRUE(param.dirty.ContainsRect(bounds));
    }
}

TEST(PolyFill, RulesDifferInsideCrossingsAndNestedOutlines)
{
    Blank evenOdd(64, 64), nonZero(64, 64);
    TShapeFillParam param;
    FillShapeSpans32(evenOdd, Star(32, 32, 30), kInk, 255, param);
    FillShapeSpansNonZero32(nonZero, Star(32, 32, 30), kInk, 255, param);
    EXPECT_EQ(evenOdd.GetPixel(32, 32), 0u);
    EXPECT_EQ(nonZero.GetPixel(32, 32), kInk);
    EXPECT_EQ(evenOdd.GetPixel(32, 6), kInk);  // a point of the star

    // Two nested squares of the same orientation in one side list.
    CShape outer = Square(4, 4, 28, 28), inner = Square(12, 12, 20, 20);
    CPolySides sides;
    for (const CShape* s : {&outer, &inner}) {
        // The modulo joins the fourth corner back to the first; AddSide takes single edges and the
        // outline has to be closed here.
        for (size_t i = 0; i < 4; ++i) sides.AddSide(s->points[i], s->points[(i + 1) % 4]);
    }
    // Comes after the last side is added and before the first fill; the prepared list then serves
    // several fills.
    sides.Prepare();
    Blank a(32, 32), b(32, 32);
    FillPolySides32(a, sides, kInk, 255, param, 0, 31);
    FillPolySidesNonZero32(b, sides, kInk, 255, param, 0, 31);
    EXPECT_EQ(a.GetPixel(16, 16), 0u);
    EXPECT_EQ(b.GetPixel(16, 16), kInk);
    EXPECT_EQ(a.GetPixel(6, 16), kInk);

    // Below full opacity the doubly wound inside is painted once, not twice.
    Blank c(32, 32);
    // Inside the inner square the winding number is 2. Compositing the ink twice at opacity 128
    // would give an alpha of 191 there instead of 128.
    FillPolySidesNonZero32(c, sides, kInk, 128, param, 0, 31);
    EXPECT_EQ(c.GetPixel(16, 16), c.GetPixel(6, 16));
    EXPECT_EQ(AlphaOf(c.GetPixel(16, 16)), 128);
}

TEST(PolyFill, NothingToFill)
{
    Blank image(16, 16);
    TShapeFillParam param;
    // Two points enclose no area, and the two squares that follow lie wholly above and wholly
    // below the image.
    EXPECT_EQ(FillShapeSpans32(image, Polygon({{1, 1}, {9, 9}}), kInk, 255, param), 0);
    EXPECT_EQ(FillShapeSpans32(image, Square(2, -30, 9, -10), kInk, 255, param), 0);
    EXPECT_EQ(FillShapeSpansNonZero32(image, Square(2, 30, 9, 40), kInk, 255, param), 0);
    CShape2 ring;
    // A ring needs two usable outlines: here the second has just two points, and after the resize
    // it is gone.
    ring.outlines = {Square(1, 1, 8, 8).points, {{1, 1}, {2, 2}}};
    EXPECT_EQ(FillFrameRingSpans32(image, ring, kInk, 255, param), 0);
    ring.outlines.resize(1);
    EXPECT_EQ(FillFrameRingSpans32(image, ring, kInk, 255, param), 0);
    EXPECT_EQ(Painted(image), 0);
    EXPECT_TRUE(param.dirty.IsEmpty());
}

// A frame ring filled by the even-odd rule over both of its outlines.
Blank EvenOddOverBoth(const CShape2& ring, int size, TShapeFillParam param)
{
    // The parameter is taken by value, so this reference fill leaves the caller's dirty rectangle
    // as it was.
    Blank image(size, size);
    CPolySides sides;
    for (const auto& outline : ring.outlines) sides.AddOutline(outline, size);
    sides.Prepare();
    FillPolySides32(image, sides, kInk, 255, param, 0, size - 1);
    return image;
}

bool SamePixels(const CImage32& a, const CImage32& b)
{
    // Loops over the size of a, so b must be at least as large.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

// Painted pixels of `image` with no painted pixel of `bounds` in their 3 x 3
// neighbourhood.
int PaintedBeyond(const CImage32& image, const CImage32& bounds)
{
    int beyond = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (!AlphaOf(image.GetPixel(x, y))) continue;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The range tests come first so that GetPixel is not called outside bounds.
                    // The neighbourhood allows a ring's edge to round one pixel differently from
                    // the plain fill of the outline.
                    near |= nx >= 0 && ny >= 0 && nx < bounds.width && ny < bounds.height &&
                            AlphaOf(bounds.GetPixel(nx, ny)) != 0;
                }
            beyond += !near;
        }
    return beyond;
}

TEST(PolyFill, AFrameRingStaysInsideItsOutlineHoweverWide)
{
    constexpr int kSize = 100;
    const struct {
        const char* name;
        CShape outline;
        bool convex;
    } frames[] = {
        {"clockwise", Square(10, 10, 90, 70), true},
        {"counter-clockwise", Polygon({{90, 10}, {90, 70}, {10, 70}, {10, 10}}), true},
        {"sharp corner", Polygon({{20, 10}, {80, 60}, {80, 90}, {26, 90}}), true},
        {"sliver", Polygon({{5, 50}, {95, 40}, {95, 46}}), true},
        {"notched", Polygon({{10, 10}, {90, 10}, {90, 90}, {50, 90}, {50, 50}, {10, 50}}), false},
    };
    for (const auto& frame : frames)
        for (const double width : {1.5, 6.0, 25.0, 400.0})
            for (const bool smooth : {false, true}) {
                TShapeFillParam param;
                param.antialiasedEnds = param.subSampled = smooth;
                CShape2 ring;
                ring.SetFrameBorder(frame.outline.points, width, true);
                Blank filled(kSize, kSize), whole(kSize, kSize);
                // Each fill gets its own copy, because a fill writes to the parameter it is given.
                TShapeFillParam p = param;
                ASSERT_EQ(FillFrameRingSpans32(filled, ring, kInk, 255, p), 1);
                p = param;
                FillShapeSpans32(whole, frame.outline, kInk, 255, p);
                const std::string where = std::string(frame.name) + " width " + std::to_string(width) +
                                          (smooth ? " smooth" : " plain");
                EXPECT_EQ(PaintedBeyond(filled, whole), 0) << where;
                // Where the inner edge has room it is the even-odd ring.
                if (width <= 6 && std::string(frame.name) != "sliver")
                    EXPECT_TRUE(SamePixels(filled, EvenOddOverBoth(ring, kSize, param))) << where;
                // A ring wider than a convex frame has room for fills it whole.
                if (width == 400 && frame.convex) EXPECT_TRUE(SamePixels(filled, whole)) << where;
            }
}

TEST(PolyFill, EveryOtherRowPaintsEvenRowsOnly)
{
    Blank image(16, 16);
    TShapeFillParam param;
    param.everyOtherRow = true;
    FillShapeSpans32(image, Square(2, 2, 12, 12), kInk, 255, param);
    for (int y = 2; y < 12; ++y) EXPECT_EQ(image.GetPixel(5, y), y % 2 ? 0u : kInk) << y;
}

TEST(PolyFill, SubSampledEdgeWeights)
{
    for (TFill fill : {FillShapeSpans32, FillShapeSpansNonZero32}) {
        Blank image(32, 32);
        TShapeFillParam param;
        param.subSampled = true;
        fill(image, Square(4, 10.5, 20, 20), 0xFF000000, 255, param);
        EXPECT_EQ(AlphaOf(image.GetPixel(8, 9)), 0);
        // The top edge at 10.5 cuts row 10 in half, which gives 127 with four sub-rows. The bottom
        // edge at 20 falls on a row boundary, so row 20 stays clear.
        EXPECT_EQ(AlphaOf(image.GetPixel(8, 10)), 127);  // two of four sub-rows
        EXPECT_EQ(AlphaOf(image.GetPixel(8, 11)), 255);
        EXPECT_EQ(AlphaOf(image.GetPixel(8, 20)), 0);
        EXPECT_TRUE(param.dirty.Contains(8, 10));
    }
}

TEST(PolyFill, AntialiasedEndsCoverPartialPixels)
{
    Blank image(32, 8);
    TShapeFillParam param;
    param.antialiasedEnds = true;
    // The left edge covers half of pixel 4, giving 128. The right edge covers a quarter of pixel
    // 10, giving 255 / 4 = 63. Row 3 is read because it lies clear of the top and bottom edges.
    FillShapeSpans32(image, Square(4.5, 2, 10.25, 6), 0xFF000000, 255, param);
    EXPECT_EQ(AlphaOf(image.GetPixel(4, 3)), 128);
    EXPECT_EQ(AlphaOf(image.GetPixel(6, 3)), 255);
    EXPECT_EQ(AlphaOf(image.GetPixel(10, 3)), 63);
    EXPECT_EQ(AlphaOf(image.GetPixel(11, 3)), 0);
}

TEST(PolyFill, RowsOfManyCrossingsFillCompletely)
{
    // A comb with `teeth` teeth crosses row 5 twice per tooth: 256 crossings
    // and more fill as fully as 254.
    auto comb = [](int teeth) {
        CShape s;
        // Each tooth runs down at x = 4i and back up at 4i + 2, leaving a gap of two pixels before
        // the next. So 127, 128 and 300 teeth make 254, 256 and 600 crossings.
        for (int i = 0; i < teeth; ++i) {
            s.points.push_back({i * 4.0, 0});
            s.points.push_back({i * 4.0, 10});
            s.points.push_back({i * 4.0 + 2, 10});
            s.points.push_back({i * 4.0 + 2, 0});
        }
        // The outline closes along y = -1, above the image, so the back of the comb adds no
        // crossing to row 5.
        s.points.push_back({teeth * 4.0, -1});
        s.points.push_back({0, -1});
        return s;
    };
    for (int teeth : {127, 128, 300}) {
        Blank image(1300, 12);
        TShapeFillParam param;
        FillShapeSpans32(image, comb(teeth), kInk, 255, param);
        // Reads the first tooth, the last tooth and the gap after it: a row cut short would lose
        // the last tooth, and a mispaired crossing would fill the gap.
        EXPECT_EQ(image.GetPixel(1, 5), kInk) << teeth;
        EXPECT_EQ(image.GetPixel((teeth - 1) * 4 + 1, 5), kInk) << teeth;
        EXPECT_EQ(image.GetPixel((teeth - 1) * 4 + 3, 5), 0u) << teeth;
    }
}

// A colour source that tells each pixel by its position.
class CRamp : public CColourSource {
public:
    // Puts x in green and y in blue, so positions below 256 each get their own colour. The alpha
    // is full, so even (0, 0) counts as painted.
    TBpp32 GetColor(int x, int y) const override { return 0xFF000000u | (x << 8) | y; }
};

TEST(PolyFill, ColourSourceColoursEachPixel)
{
    const CRamp ramp;
    for (TFill fill : {FillShapeSpans32, FillShapeSpansNonZero32}) {
        Blank image(16, 4);
        TShapeFillParam param;
        param.filler = &ramp;
        fill(image, Square(0, 0, 16, 4), kInk, 255, param);
        // Reading both ends of the row as well as the middle shows whether the source is asked for
        // image coordinates or for ones counted from the span.
        for (int x : {0, 5, 15}) EXPECT_EQ(image.GetPixel(x, 2), ramp.GetColor(x, 2)) << x;
    }
}

// A fill style colours the pixels the plain colour covers, by either rule:
// the shape's edge stays where it was, whole or fractional.
TEST(PolyFill, ColourSourceKeepsTheEdge)
{
    const CRamp ramp;
    for (TFill fill : {FillShapeSpans32, FillShapeSpansNonZero32}) {
        for (const CShape& shape : {Square(3, 1, 12, 5), Square(2.6, 1, 11.4, 5), Star(10, 10, 8)}) {
            Blank plain(24, 24), styled(24, 24);
            TShapeFillParam param;
            fill(plain, shape, kInk, 255, param);
            // Only the filler changes between the two fills, so a difference in count or bounds
            // comes from the styled path. Colours are not compared.
            param.filler = &ramp;
            fill(styled, shape, kInk, 255, param);
            NRECT plainBounds, styledBounds;
            EXPECT_EQ(Painted(styled, &styledBounds), Painted(plain, &plainBounds));
            EXPECT_EQ(styledBounds, plainBounds);
        }
    }
}

TEST(PolyFill, HostileCoordinatesDoNotCrash)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting NaN, an infinity or a value beyond the range of int to int is undefined in C++,
    // so such coordinates have to be dealt with before they become pixel positions. No result is
    // checked; the test passes by running to its end.
    for (CShape s : {Polygon({{nan, 1}, {5, nan}, {9, 9}}), Polygon({{-inf, 2}, {inf, 3}, {4, 9}}),
                     Polygon({{-1e300, 1}, {1e300, 2}, {3, 1e300}}),
                     Polygon({{1e15, -1e15}, {-1e15, 1e15}, {1e15, 1e15}})}) {
        for (bool sub : {false, true}) {
            Blank image(16, 16);
            TShapeFillParam param;
            param.subSampled = sub;
            param.antialiasedEnds = sub;
            FillShapeSpans32(image, s, kInk, 200, param);
            FillShapeSpansNonZero32(image, s, kInk, 200, param);
            IsPointInShape(s, 3, 3);
        }
    }
}

TEST(PolyFill, PointInShape)
{
    CShape square = Square(10, 10, 20, 20);
    EXPECT_TRUE(IsPointInShape(square, 15, 15));
    // A point exactly on the left edge counts as inside.
    EXPECT_TRUE(IsPointInShape(square, 10, 15));
    EXPECT_FALSE(IsPointInShape(square, 25, 15));
    EXPECT_FALSE(IsPointInShape(Star(32, 32, 30), 32, 32));  // even-odd
    // The point lies on the line itself, yet two points enclose nothing.
    EXPECT_FALSE(IsPointInShape(Polygon({{0, 0}, {9, 9}}), 3, 3));
}

}  // namespace
}  // namespace vorn
