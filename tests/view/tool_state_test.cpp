/*
 * Checks that a tool is identified by its category together with that category's own sub-tool
 * slot, and that the group predicates follow from this pair.
 */
#include "view/tool_state.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TMangaToolState, StartsWithTheBrushAndRemembersSubToolsPerCategory)
{
    TMangaToolState t;
    EXPECT_EQ(t.category, kToolBrush);
    EXPECT_TRUE(t.Is(kToolBrush, 0));
    EXPECT_FALSE(t.IsFillRect() || t.IsSelectRect() || t.IsHand() || t.IsGradient() || t.IsMove());

    t.category = kToolSelect;
    t.subSelect = 1;
    EXPECT_TRUE(t.IsSelectEllipse());
    t.category = kToolBrush;
    // The select slot still holds 1 here; the predicate is false because the category differs, and
    // turns true again once it returns.
    EXPECT_FALSE(t.IsSelectEllipse());
    t.category = kToolSelect;
    EXPECT_TRUE(t.IsSelectEllipse());
}

TEST(TMangaToolState, SetSubToolWritesTheCurrentCategorysSlot)
{
    TMangaToolState t;
    t.category = kToolObject;
    t.SetSubTool(2);
    EXPECT_TRUE(t.IsObjectDeleteVertex());
    EXPECT_EQ(t.subSelect, 0);
    t.category = kToolSelect;
    // Had the 2 landed in the select slot, the polygon tool would now be chosen.
    EXPECT_FALSE(t.IsSelectPolygon());

    // A category without a slot: SetSubTool must leave the whole state as it was, so all bytes are
    // compared.
    t.category = 7;
    TMangaToolState before = t;
    t.SetSubTool(3);
    EXPECT_EQ(0, memcmp(&before, &t, sizeof t));
}

TEST(TMangaToolState, ToolGroups)
{
    TMangaToolState t;
    t.category = kToolSelect;
    t.subSelect = 3;  // lasso
    EXPECT_FALSE(t.IsClickPolygonTool());
    EXPECT_FALSE(t.EditsLayer());
    t.subSelect = 2;
    EXPECT_TRUE(t.IsClickPolygonTool());
    t.category = kToolFill;
    t.subFill = 4;  // comic frame
    EXPECT_TRUE(t.IsClickPolygonTool());
    EXPECT_FALSE(t.IsDragBoxTool());
    t.subFill = 5;
    EXPECT_FALSE(t.IsDragBoxTool());
    t.subFill = 1;
    EXPECT_TRUE(t.IsDragBoxTool());
    EXPECT_TRUE(t.EditsLayer());
    t.category = kToolView;
    EXPECT_FALSE(t.EditsLayer());
    t.category = kToolMove;
    EXPECT_TRUE(t.EditsLayer());
}

}  // namespace
}  // namespace vorn
