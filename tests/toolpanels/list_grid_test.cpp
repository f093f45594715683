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
    EXPECT_EQ(grid.HitTest(5, 80, 121, 100, 7), 3);
    EXPECT_EQ(grid.HitTest(85, 130, 121, 100, 7), -1);  // row 2 holds brush 6 alone
    EXPECT_EQ(grid.HitTest(5, 130, 121, 100, 7), 6);
    EXPECT_EQ(grid.HitTest(125, 80, 121, 100, 7), -1);
    EXPECT_EQ(grid.HitTest(5, 80, 121, 100, 0), -1);
}

// A pointer dragged out of the grid area, to the left, up into the panel
// (over the row scrolled out of sight) or down past the visible rows, is
// over no item: releasing a reorder there moves nothing.
TEST(ListGrid, DragOutOfTheAreaMovesNothing)
{
    CListGrid grid(40);
    grid.topOffset = 80;
    grid.scrollPos = 50;
    const int32_t width = 121, height = 50, count = 12;
    const struct {
        int32_t x, y;
    } outside[] = {{-15, 100}, {-39, 100}, {5, 79}, {5, 40}, {45, 130}, {121, 100}};
    for (const auto& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(grid.HitTest(p.x, p.y, width, height, count), -1);
        ASSERT_EQ(grid.Press(85, 100, kListModeReorder, width, height, count), 5);
        grid.Move(p.x, p.y, width, height, count);
        int32_t from = -1, to = -1;
        EXPECT_FALSE(grid.Release(count, from, to));
    }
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
