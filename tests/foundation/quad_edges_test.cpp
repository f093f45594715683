/*
 * Checks the fixed-size vertex and edge lists of a quad and the crossing of an edge with a
 * scanline. Vertices are added first with a position and a source position, edges then join them,
 * and a crossing yields x plus the source position interpolated along the edge.
 */
#include "foundation/quad_edges.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(QuadEdges, CapacityOfFour)
{
    TQuadVertices v;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(v.Add(i, i, 0, 0));
    EXPECT_FALSE(v.Add(9, 9, 9, 9));
    EXPECT_EQ(v.count, 4);
    double x, y;
    v.Get(3, x, y);
    EXPECT_EQ(x, 3);

    TQuadEdges e;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(e.Add(v.items[i], v.items[(i + 1) % 4]));
    EXPECT_FALSE(e.Add(v.items[0], v.items[1]));
    EXPECT_EQ(e.count, 4);
    const TQuadVertex *a, *b;
    e.Get(3, a, b);
    // The addresses match, not just the values: an edge refers to the caller's vertices, so the
    // vertex list must outlive the edge list.
    EXPECT_EQ(a, &v.items[3]);
    EXPECT_EQ(b, &v.items[0]);
}

TEST(QuadEdges, CrossScanlineInterpolatesTheSourcePosition)
{
    TQuadVertices v;
    v.Add(0, 0, 0, 0);
    v.Add(10, 10, 100, 50);
    v.Add(20, 10, 0, 0);
    TQuadEdges e;
    e.Add(v.items[1], v.items[0]);  // either direction gives the same
    e.Add(v.items[1], v.items[2]);  // horizontal

    double x, u, w;
    ASSERT_TRUE(e.CrossScanline(0, 4, x, u, w));
    // The scanline is sampled at y + 0.00123456789. This edge gains 10 in u and 5 in w per row,
    // hence 40.01 and 20.006.
    EXPECT_DOUBLE_EQ(x, 4.00123456789);
    EXPECT_DOUBLE_EQ(u, 40.0123456789);
    EXPECT_DOUBLE_EQ(w, 20.00617283945);
    EXPECT_FALSE(e.CrossScanline(1, 10, x, u, w));
    EXPECT_FALSE(e.CrossScanline(0, 10, x, u, w));  // 10.0012 lies below the edge
    EXPECT_FALSE(e.CrossScanline(0, -1, x, u, w));
    ASSERT_TRUE(e.CrossScanline(0, -0.00123456789, x, u, w));  // exactly on a corner
    EXPECT_EQ(x, 0);
    EXPECT_EQ(u, 0);
}

}  // namespace
}  // namespace vorn
