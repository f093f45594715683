#include <gtest/gtest.h>

#include "toolpanels/list_grid.h"

namespace vorn {
namespace {

TEST(ListGrid, ColumnsAndRowsFollowTheWidth)
{
    const CListGrid brushes(40), textures(50);
    const struct {
        const CListGrid& grid;
        int32_t width, count, columns, rows;
    } cases[] = {
        {brushes, 80, 6, 1, 6}, {brushes, 81, 6, 2, 3},  {brushes, 39, 6, 1, 6},   {brushes, 121, 7, 3, 3},
        {brushes, 121, 6, 3, 2}, {brushes, 121, 0, 0, 1}, {textures, 100, 5, 1, 5}, {textures, 101, 5, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid.cellWidth << " " << c.width << " " << c.count);
        EXPECT_EQ(c.grid.Columns(c.width, c.count), c.columns);
        EXPECT_EQ(c.grid.Rows(c.width, c.count), c.rows);
    }
}

TEST(ListGrid, HitTestCountsScrollAndTopPanel)
{
    CListGrid grid(40);
    grid.topOffset = 80;
    grid.scrollPos = 50;
    // Three columns; the second row starts at the panel's bottom edge.
    EXPECT_EQ(grid.HitTest(5, 80, 121, 7), 3);
    EXPECT_EQ(grid.HitTest(85, 130, 121, 7), -1);  // row 2 holds brush 6 alone
    EXPECT_EQ(grid.HitTest(5, 130, 121, 7), 6);
    EXPECT_EQ(grid.HitTest(125, 80, 121, 7), -1);
    EXPECT_EQ(grid.HitTest(5, 80, 121, 0), -1);
}

TEST(ListGrid, MovesItemsEitherWay)
{
    std::vector<int> v{0, 1, 2, 3, 4};
    MoveListItem(v, 4, 1);
    EXPECT_EQ(v, (std::vector<int>{0, 4, 1, 2, 3}));
    MoveListItem(v, 0, 3);
    EXPECT_EQ(v, (std::vector<int>{4, 1, 2, 0, 3}));
}

}  // namespace
}  // namespace vorn
