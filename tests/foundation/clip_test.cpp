/*
 * Checks the clipping that comes before drawing: copies at equal size, single rectangles,
 * stretched copies and lines. The functions change their arguments in place and return whether
 * anything is left to draw. Where a source and a destination are involved, a cut on one side
 * shifts the other by the matching amount, so that the same pixels still meet. The tables look at
 * the clipped values only after success.
 */
#include "foundation/clip.h"

#include <gtest/gtest.h>

#include <climits>

namespace vorn {
namespace {

TEST(ClipBlitRects, ShiftsBothOriginsTogether)
{
    // Fields run source x and y, width, height, destination x and y. In the first case ten source
    // columns lie before 0, so the source starts at 0, the width drops to 40 and the destination
    // moves to 10.
    struct Case { TBlitRect in; bool ok; TBlitRect out; } cases[] = {
        {{-10, 0, 50, 10, 0, 0}, true, {0, 0, 40, 10, 10, 0}},
        {{0, 0, 50, 50, -5, -5}, true, {5, 5, 45, 45, 0, 0}},
        {{90, 0, 50, 10, 0, 0}, true, {90, 0, 10, 10, 0, 0}},
        {{0, 0, 50, 10, 80, 95}, true, {0, 0, 20, 5, 80, 95}},
        {{0, 0, 50, 10, 100, 0}, false, {}},           // right of the destination
        {{0, 0, 10, 10, -10, 0}, false, {}},           // ends exactly at the left edge
        {{100, 0, 10, 10, 0, 0}, false, {}},           // past the source
        {{INT_MAX - 5, 0, 10, 10, 0, 0}, false, {}},   // far-off values do not overflow
        {{0, 0, INT_MAX, 10, INT_MIN + 1, 0}, false, {}},
    };
    for (auto& k : cases) {
        TBlitRect r = k.in;
        ASSERT_EQ(ClipBlitRects({100, 100}, {100, 100}, r), k.ok) << k.in.sx << "," << k.in.dx;
        if (!k.ok) continue;
        EXPECT_EQ(r.sx, k.out.sx);
        EXPECT_EQ(r.sy, k.out.sy);
        EXPECT_EQ(r.width, k.out.width);
        EXPECT_EQ(r.height, k.out.height);
        EXPECT_EQ(r.dx, k.out.dx);
        EXPECT_EQ(r.dy, k.out.dy);
    }
}

TEST(ClipRectToSize, Cases)
{
    // Far edges are cut against the 8 by 8 size: starting at 2, 3 leaves 8 - 2 = 6 by 8 - 3 = 5. A
    // rectangle that is empty or ends exactly at 0 has nothing left.
    struct Case { NRECT in; bool ok; NRECT out; } cases[] = {
        {{-5, -5, 10, 10}, true, {0, 0, 5, 5}},
        {{8, 0, 4, 4}, false, {}},
        {{2, 3, 100, 100}, true, {2, 3, 6, 5}},
        {{0, 0, 0, 5}, false, {}},
        {{-8, 0, 8, 8}, false, {}},
    };
    for (auto& k : cases) {
        NRECT r = k.in;
        ASSERT_EQ(ClipRectToSize({8, 8}, r), k.ok);
        if (!k.ok) continue;
        EXPECT_TRUE(r == k.out) << r.x << " " << r.y << " " << r.width << " " << r.height;
    }
}

TEST(ClipScaledBlitRects, HalvingIntoADestinationThatStartsLeftOfZero)
{
    TScaledBlitRect r;
    // The ratio is 100 / 50 = 2 source pixels per destination pixel. Cutting 10 destination pixels
    // on the left therefore skips 20 source pixels and leaves a width of 40.
    r.sw = 100;
    r.sh = 10;
    r.dx = -10;
    r.dw = 50;
    r.dh = 5;
    ASSERT_TRUE(ClipScaledBlitRects({100, 10}, {50, 5}, r));
    EXPECT_DOUBLE_EQ(r.ratioX, 2);
    EXPECT_DOUBLE_EQ(r.dx, 0);
    EXPECT_DOUBLE_EQ(r.dw, 40);
    EXPECT_DOUBLE_EQ(r.sx, 20);
    EXPECT_DOUBLE_EQ(r.dh, 5);
}

TEST(ClipScaledBlitRects, FarEdgesFractionsAndMisses)
{
    TScaledBlitRect r;
    // Here k is 20 / 40 = 0.5, so the destination moves by 10, from 2.5 to 12.5. The room up to 30
    // is 17.5, which becomes 18.
    r.sx = -5;  // source starts before 0: the destination moves by 5 / k
    r.sw = 20;
    r.sh = 10;
    r.dx = 2.5;
    r.dw = 40;
    r.dh = 10;
    ASSERT_TRUE(ClipScaledBlitRects({20, 10}, {30, 10}, r));
    EXPECT_DOUBLE_EQ(r.ratioX, 0.5);
    EXPECT_DOUBLE_EQ(r.dx, 12.5);
    EXPECT_DOUBLE_EQ(r.dw, 18);       // cut at 30, rounded up
    EXPECT_DOUBLE_EQ(r.sx, 0);        // 0 − 0.5·0.5 is raised to 0

    TScaledBlitRect empty;
    empty.sw = 10;
    empty.sh = 10;
    EXPECT_FALSE(ClipScaledBlitRects({10, 10}, {10, 10}, empty));  // no destination extent
    TScaledBlitRect outside;
    outside.sw = outside.sh = outside.dw = outside.dh = 10;
    // A start equal to the destination width is already outside.
    outside.dx = 10;
    EXPECT_FALSE(ClipScaledBlitRects({10, 10}, {10, 10}, outside));
    TScaledBlitRect noSource;
    noSource.dw = noSource.dh = 10;
    EXPECT_FALSE(ClipScaledBlitRects({10, 10}, {10, 10}, noSource));
}

TEST(ClipLineToSize, Cases)
{
    // For the third line y falls by 0.5 per unit of x: at x = 20 it is -4 + 5 = 1, and at x = 0 it
    // is 11. The ends keep their order, so a line drawn from right to left stays so.
    struct Case { double x0, y0, x1, y1; bool ok, xMajor; double ox0, oy0, ox1, oy1; } cases[] = {
        {-10, 5, 10, 5, true, true, 0, 5, 10, 5},
        {5, -10, 5, 30, true, false, 5, 0, 5, 20},
        {30, -4, -10, 16, true, true, 20, 1, 0, 11},
        {-5, -1, -1, -5, false, false, 0, 0, 0, 0},
        {20, 5, 25, 5, true, true, 20, 5, 20, 5},  // an end exactly on the width counts as inside
        {-10, 25, 30, 22, false, true, 0, 0, 0, 0},     // passes below the image
    };
    for (auto& k : cases) {
        double x0 = k.x0, y0 = k.y0, x1 = k.x1, y1 = k.y1, dxy = 9, dyx = 9;
        // Starting from the opposite of the expected answer makes a flag that was not written fail
        // the check.
        bool major = !k.xMajor;
        ASSERT_EQ(ClipLineToSize(x0, y0, x1, y1, dxy, dyx, 20, 20, major), k.ok) << k.x0 << "," << k.y0;
        if (!k.ok) continue;
        EXPECT_EQ(major, k.xMajor);
        EXPECT_DOUBLE_EQ(x0, k.ox0);
        EXPECT_DOUBLE_EQ(y0, k.oy0);
        EXPECT_DOUBLE_EQ(x1, k.ox1);
        EXPECT_DOUBLE_EQ(y1, k.oy1);
    }
}

}  // namespace
}  // namespace vorn
