/*
 * Checks which cells CDither sets for a level under each style, and how its matrix reacts to
 * resizing and to writes outside it.
 */
#include "document/dither.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(Dither, OrderedStyleThresholds)
{
    CDither d;
    EXPECT_EQ(d.size, 4);
    EXPECT_TRUE(d.IsSet(0, 0, 1));
    EXPECT_FALSE(d.IsSet(0, 0, 0));
    EXPECT_FALSE(d.IsSet(1, 0, 128));  // order 8, threshold 128
    EXPECT_TRUE(d.IsSet(1, 0, 129));
    // Coordinates wrap by the matrix size: with size 4, (5, 6) reads the same cell as (1, 2).
    EXPECT_EQ(d.IsSet(5, 6, 100), d.IsSet(1, 2, 100));

    // Each level sets the cells whose threshold lies below it: 0 sets none,
    // 1..16 one cell, 241..255 all sixteen.
    auto count = [&](int level) {
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) n += d.IsSet(x, y, level);
        return n;
    };
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(count(16), 1);
    EXPECT_EQ(count(17), 2);
    EXPECT_EQ(count(240), 15);
    EXPECT_EQ(count(241), 16);
}

TEST(Dither, LineStyles)
{
    CDither rows;
    rows.SetStyle(1);
    CDither columns;
    columns.SetStyle(2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(rows.IsSet(i, 0, 64));
        // Order 4 in row 1 gives the threshold 4 * 16 = 64, and a level must exceed its threshold,
        // so 64 leaves the row blank.
        EXPECT_FALSE(rows.IsSet(i, 1, 64));
        EXPECT_TRUE(columns.IsSet(0, i, 64));
        EXPECT_FALSE(columns.IsSet(1, i, 64));
    }
}

TEST(Dither, UnknownStyleKeepsTheMatrix)
{
    CDither d;
    d.SetStyle(1);
    d.SetStyle(3);
    EXPECT_EQ(d.style, 3);
    EXPECT_EQ(d.matrix[4], 4);  // still the horizontal-line table
}

TEST(Dither, SizeAndValues)
{
    CDither d;
    d.SetSize(2);
    EXPECT_EQ(d.matrix.size(), 4u);
    d.SetSize(3);
    // Resizing keeps values by flat index, not by row and column: the four left from size 2 stay
    // in front and the new cells are zero.
    EXPECT_EQ(d.matrix, (std::vector<int32_t>{0, 8, 2, 10, 0, 0, 0, 0, 0}));
    d.SetValue(3, 0, 7);   // outside: ignored
    d.SetValue(-1, 0, 7);
    d.SetValue(2, 2, 7);
    EXPECT_EQ(d.matrix[8], 7);
    d.SetSize(0);
    EXPECT_FALSE(d.IsSet(0, 0, 255));  // an empty matrix sets nothing
}

}  // namespace
}  // namespace vorn
