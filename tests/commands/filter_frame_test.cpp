/*
 * Checks the bracket around a filter: the rectangle it may touch, and that begin, pixel edits and
 * commit make one step that undo takes back.
 */
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/filter_frame.h"
#include "document/notify.h"

namespace vorn {
namespace {

TEST(FilterFrame, WholeLayerOrSelectionTilesLessTheOffset)
{
    CTestContext c(400, 300, kLayer8);
    EXPECT_EQ(GetFilterRect(c), NRECT(0, 0, 400, 300));
    c.Layer().image8.SetPixel(10, 10, 9);
    FilterBegin(c, "Filter (Gauss)");
    EXPECT_EQ(c.TopLabel(), "Filter (Gauss)");
    // One pixel overwrites the 9 set before the begin, the other was never written, so undo has to
    // bring back both 9 and 0.
    c.Layer().image8.SetPixel(10, 10, 200);
    c.Layer().image8.SetPixel(390, 290, 200);
    FilterCommit(c);
    c.Undo();
    EXPECT_EQ(c.Layer().image8.GetPixel(10, 10), 9);
    EXPECT_EQ(c.Layer().image8.GetPixel(390, 290), 0);
    // A selection in the second tile column on a layer moved 50 to the right.
    TSpanOp fill;
    fill.value = 255;
    c.Mask().SpanFillRect(fill, 130, 10, 20, 20);
    c.Selection().ants.Build(c.Mask());
    c.Layer().prop.ofsx = 50;
    // The selection spans canvas x 130 to 149, in the tile column starting at 128; less the offset
    // 50, that is layer x 78.
    EXPECT_EQ(GetFilterRect(c), NRECT(128 - 50, 0, 129, 129));
    FilterBegin(c, "Filter (Level)");
    c.Layer().image8.SetPixel(100, 100, 7);   // inside the recorded tiles
    c.Layer().image8.SetPixel(300, 200, 7);   // outside
    FilterCommit(c);
    c.Undo();
    EXPECT_EQ(c.Layer().image8.GetPixel(100, 100), 0);
    // x 300 lies beyond 78 + 129 = 207, so undo leaves this edit standing.
    EXPECT_EQ(c.Layer().image8.GetPixel(300, 200), 7);
}

TEST(FilterFrame, VectorLayerAndBusyRecordNothing)
{
    CTestContext c(100, 100, kLayerVector);
    FilterBegin(c, "Filter (Gauss)");
    FilterCommit(c);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_TRUE(GetFilterRect(c).IsEmpty());
    CTestContext raster(100, 100, kLayer32);
    SetEngineBusy(true);
    FilterBegin(raster, "Filter (Gauss)");
    // The busy flag belongs to no context, so it is cleared at once lest later tests start busy.
    SetEngineBusy(false);
    EXPECT_EQ(raster.TopLabel(), "");
}

}  // namespace
}  // namespace vorn
