/*
 * Checks the integer rectangle: intersection, containment, union, grid alignment, inflation,
 * division and aspect fitting. Right and bottom edges are exclusive, and the all-zero rectangle is
 * the one empty value, which several operations treat specially. Most cases run from tables,
 * comparing whole rectangles.
 */
#include "foundation/rect.h"

#include <gtest/gtest.h>

namespace vorn {

// GoogleTest looks PrintTo up through the namespace of the value's type, so this stays outside the
// unnamed namespace.
static void PrintTo(const NRECT& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

TEST(Rect, IntersectTouchingEdgesGiveEmpty)
{
    struct Case { NRECT a, b, out; } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}},
        {{0, 0, 10, 10}, {}, {}},
        {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
    };
    for (auto& k : cases) {
        // Starting from nines shows that every field is overwritten, even when the result is
        // empty.
        NRECT r(9, 9, 9, 9);
        r.Intersect(k.a, k.b);
        EXPECT_EQ(r, k.out);
    }
}

TEST(Rect, ContainmentAndOverlap)
{
    NRECT r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(9, 9));
    EXPECT_FALSE(r.Contains(10, 9));
    EXPECT_TRUE(r.ContainsRect(r));
    EXPECT_FALSE(r.ContainsRect(NRECT(5, 5, 6, 5)));
    // This one ends at x = 0, exclusive, so it misses the area; one more column of width reaches
    // it.
    EXPECT_FALSE(NRECT(-10, 0, 10, 10).OverlapsSize(100, 100));
    EXPECT_TRUE(NRECT(-10, 0, 11, 10).OverlapsSize(100, 100));
    // Zero size at a nonzero position does not count as empty, which is why the union below still
    // stretches to (20, 20).
    EXPECT_FALSE(NRECT(5, 5, 0, 0).IsEmpty());
    EXPECT_TRUE(NRECT(0, 0, 7, 8).IsFullSize(7, 8));
}

TEST(Rect, UnionOnlyIgnoresTheAllZeroRectangle)
{
    struct Case { NRECT a, b, out; } cases[] = {
        {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {}, {3, 4, 5, 6}},
        {{0, 0, 10, 10}, {20, 20, 1, 1}, {0, 0, 21, 21}},
        {{0, 0, 10, 10}, {20, 20, 0, 0}, {0, 0, 20, 20}},
        {{5, 5, 10, 10}, {-5, 0, 2, 2}, {-5, 0, 20, 15}},
    };
    for (auto& k : cases) {
        NRECT r = k.a;
        r.Union(k.b);
        EXPECT_EQ(r, k.out);
    }
    NRECT p;
    p.AddPoint(7, 3);
    EXPECT_EQ(p, NRECT(7, 3, 1, 1));
}

// Edges far out work without overflow, and a result that reaches past the
// 32-bit range is held inside it.
TEST(Rect, FarEdgesAreHeldToTheRange)
{
    NRECT r(0, 0, 1, 1);
    // Including this point needs a width of 2^31, one more than fits, so it is held at INT32_MAX.
    r.AddPoint(INT32_MAX, 5);
    EXPECT_EQ(r, NRECT(0, 0, INT32_MAX, 6));
    NRECT s(INT32_MIN, 0, 1, 1);
    s.AddPoint(1, 0);
    EXPECT_EQ(s, NRECT(INT32_MIN, 0, INT32_MAX, 1));
    NRECT far(INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX);
    EXPECT_TRUE(far.Contains(INT32_MAX, INT32_MAX));
    EXPECT_FALSE(far.OverlapsSize(100, 100));
    EXPECT_TRUE(far.ContainsRect(NRECT(INT32_MAX - 1, INT32_MAX - 1, 1000, 1000)));
    NRECT cut(9, 9, 9, 9);
    cut.Intersect(far, NRECT(0, INT32_MAX - 2, INT32_MAX, 1));
    EXPECT_EQ(cut, NRECT(INT32_MAX - 5, INT32_MAX - 2, 5, 1));
    // The left edge moves out by 10 while the right edge is held at INT32_MAX, leaving 15.
    far.Inflate(10, 10);
    EXPECT_EQ(far, NRECT(INT32_MAX - 15, INT32_MAX - 15, 15, 15));
    NRECT grid(INT32_MAX - 5, 0, 5, 1);
    // The right edge would round up to 2^31, so it stops one short and the width is 127 instead of
    // 128.
    grid.AlignToGrid(128);
    EXPECT_EQ(grid, NRECT(INT32_MAX - 127, 0, 127, 128));
}

TEST(Rect, AlignInflateDivide)
{
    struct Case { NRECT in, out; } cases[] = {
        {{130, 5, 10, 10}, {128, 0, 128, 128}},
        {{-5, -5, 10, 10}, {-128, -128, 256, 256}},
        {{0, 0, 128, 128}, {0, 0, 128, 128}},
        {{127, 127, 2, 2}, {0, 0, 256, 256}},
        {{}, {}},
    };
    for (auto& k : cases) {
        NRECT r = k.in;
        // Edges round outwards, also below zero: -5 goes down to -128 and 5 up to 128, giving 256.
        r.AlignToGrid(128);
        EXPECT_EQ(r, k.out);
    }
    NRECT r(10, 10, 4, 4);
    r.Inflate(2, 3);
    EXPECT_EQ(r, NRECT(8, 7, 8, 10));
    NRECT e;
    e.Inflate(2, 3);
    EXPECT_TRUE(e.IsEmpty());
    NRECT d(-3, 5, 7, 9);
    // Each field is divided separately and truncated towards zero, so -3 becomes -1.
    d.Divide(2);
    EXPECT_EQ(d, NRECT(-1, 2, 3, 4));
}

TEST(Rect, FitAspect)
{
    struct Case { int bw, bh, iw, ih; NRECT out; } cases[] = {
        {50, 50, 200, 100, {0, 0, 50, 25}},
        {50, 50, 100, 200, {0, 0, 25, 50}},
        {50, 50, 10, 10, {0, 0, 50, 50}},
        {50, 50, 30, 0, {0, 0, 50, 50}},
        {150, 100, 100, 100, {0, 0, 100, 100}},
        {0, 50, 0, 10, {0, 0, 0, 0}},
    };
    for (auto& k : cases) {
        NRECT r(1, 1, 1, 1);
        // The result sits at the origin and may enlarge the image: 200 x 100 in 50 x 50 gives a
        // height of 50 · 100 / 200 = 25. An image height of 0 yields the whole box.
        FitAspect(k.bw, k.bh, k.iw, k.ih, r);
        EXPECT_EQ(r, k.out) << k.bw << "x" << k.bh << " " << k.iw << "x" << k.ih;
    }
}

}  // namespace
}  // namespace vorn
