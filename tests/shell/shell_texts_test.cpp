// The texts the shell composes: document captions, the snap window's status
// line and the tool palette's names and buttons, and the monitor test.
#include <gtest/gtest.h>

#include "foundation/engine_env.h"
#include "shell/analyze_rows.h"
#include "shell/display_list.h"
#include "shell/document_caption.h"
#include "shell/snap_status.h"
#include "shell/tool_buttons.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

// The language lives in the shared engine environment. Resetting it after each test, even a failed
// one, keeps a switch to English from reaching the tests that expect Japanese text.
class ShellTextsTest : public ::testing::Test {
protected:
    void TearDown() override { GetEngineEnv().language = 0; }
};

TEST_F(ShellTextsTest, DocumentCaptionAndPanels)
{
    // A name without a folder stands alone in the caption. The size in centimetres is pixels / dpi
    // * 2.54: 1200 / 600 * 2.54 = 5.08.
    TDocumentCaption c = MakeDocumentCaption("Untitled", 1.0, false, 1200, 600, 600);
    EXPECT_EQ(c.caption, "Untitled ( 100% )");
    EXPECT_EQ(c.panels[0], "100%");
    EXPECT_EQ(c.panels[1], "1200 * 600 pixel");
    EXPECT_EQ(c.panels[2], "5.08 * 2.54 cm");
    EXPECT_EQ(c.panels[3], "600dpi");
    // With a folder, the file name comes first and the full path after it. The scale 0.333 is
    // shown as 33%, and the flag adds its mark to the first panel but not to the caption.
    c = MakeDocumentCaption("/dir/pic.kep", 0.333, true, 10, 10, 72);
    EXPECT_EQ(c.caption, "pic.kep - /dir/pic.kep ( 33% )");
    EXPECT_EQ(c.panels[0], "33% (反転)");
}

TEST_F(ShellTextsTest, SnapStatusInBothLanguages)
{
    TSnapSettings snap;
    EXPECT_EQ(SnapStatusText(snap), "ブラシ: off / 図形: off");
    snap.brushSnap = kBrushSnapParallel;
    snap.shapeSnap = kShapeSnapGrid;
    GetEngineEnv().language = 1;
    EXPECT_EQ(SnapStatusText(snap), "Brush: Parallel / Shape: Grid");
    snap.brushSnap = kBrushSnapCircle;
    snap.shapeSnap = kShapeSnapMm;
    EXPECT_EQ(SnapStatusText(snap), "Brush: Circle / Shape: Ruler(mm)");

    // A pick can start only when the second argument is true, no pick is running, and the brush
    // snap mode takes one: circle does, row doesn't.
    EXPECT_FALSE(SnapPickEnabled(snap, false));
    EXPECT_TRUE(SnapPickEnabled(snap, true));
    snap.picking = true;
    EXPECT_FALSE(SnapPickEnabled(snap, true));
    snap.picking = false;
    snap.brushSnap = kBrushSnapRow;
    EXPECT_FALSE(SnapPickEnabled(snap, true));
}

TEST_F(ShellTextsTest, ToolButtonsFollowTheToolRecord)
{
    TMangaToolState tool;
    EXPECT_EQ(CurrentToolButton(tool), 0);
    EXPECT_STREQ(CurrentToolName(tool), "ブラシ");
    tool.subBrush = 3;
    EXPECT_EQ(CurrentToolButton(tool), 1);  // the eraser
    tool.category = kToolObject;
    tool.subObject = 1;
    EXPECT_TRUE(ApplyToolButton(9, tool));
    EXPECT_EQ(tool.subObject, 1);  // the object button keeps its sub-tool
    EXPECT_EQ(CurrentToolButton(tool), 9);
    // The gradient tool has no button here, so the lookup falls back to 0, the same number as the
    // brush. The empty name is what tells the two apart.
    tool.category = kToolGradient;
    tool.subGradient = 1;
    EXPECT_EQ(CurrentToolButton(tool), 0);
    EXPECT_STREQ(CurrentToolName(tool), "");
    // Valid buttons are 0 to 25, as the grid has 13 rows of two.
    EXPECT_FALSE(ApplyToolButton(26, tool));
    EXPECT_TRUE(ApplyToolButton(10, tool));
    EXPECT_TRUE(tool.IsBucket());
    GetEngineEnv().language = 1;
    EXPECT_STREQ(CurrentToolName(tool), "Bucket");

    EXPECT_EQ(ToolButtonAt(0, 0), 0);
    // Cells are 24 wide and 22 high: (30, 23) is column 1, row 1, so 1 * 2 + 1 = 3. x = 48 would
    // be a third column.
    EXPECT_EQ(ToolButtonAt(30, 23), 3);
    EXPECT_EQ(ToolButtonAt(48, 0), -1);
    EXPECT_EQ(ToolButtonAt(0, 286), -1);  // row 13, below the grid
}

TEST_F(ShellTextsTest, MonitorTestCountsTheFarEdgesAsOff)
{
    CDisplayList list;
    EXPECT_TRUE(list.ContainsPoint(-5000, -5000));  // nothing known: everything counts as on
    // The last two values are width and height. A point on the right or bottom edge is off, so x =
    // 1920 belongs to the neighbouring monitor once that is added.
    list.rects.push_back(NRECT(0, 0, 1920, 1080));
    EXPECT_TRUE(list.ContainsPoint(1919, 1079));
    EXPECT_FALSE(list.ContainsPoint(1920, 500));
    EXPECT_FALSE(list.ContainsPoint(500, 1080));
    list.rects.push_back(NRECT(1920, 0, 1280, 1024));
    EXPECT_TRUE(list.ContainsPoint(1920, 500));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(AnalyzeRowsTest, FreshCountersReadZeroAndRatesNeedElapsedTime)
{
    TProfileCounters main;
    TPrimitiveCounters prim;
    ResetProfileCounters(main);
    ResetPrimitiveCounters(prim);
    // Passing the reset tick as the current time makes the elapsed time zero, and the rates must
    // then read 0 instead of dividing by it.
    std::vector<TAnalyzeRow> rows = AnalyzeRows(main, prim, prim.resetTick);
    ASSERT_EQ(rows.size(), 25u);
    for (const TAnalyzeRow& r : rows) {
        EXPECT_EQ(r.value, "0") << r.name;
        // Rows 7, 14, 21 and 24 have no entry, so a row number isn't an index into the vector.
        EXPECT_TRUE(r.row != 7 && r.row != 14 && r.row != 21 && r.row != 24);
    }
    EXPECT_STREQ(rows[0].name, "MA_OBJECTDRAW");

    main.totalClocks[20] = 5000000000;  // two seconds of a 2.5 GHz processor
    prim.totalClocks[3] = 4000;
    prim.totalClocks[4] = 90;
    prim.callCount[4] = 4;
    rows = AnalyzeRows(main, prim, prim.resetTick + 2000);
    // Finds a value by its row number, since the gaps shift the indexes; "?" marks a row that
    // isn't there.
    auto value = [&](int row) {
        for (const TAnalyzeRow& r : rows)
            if (r.row == row) return r.value;
        return std::string("?");
    };
    EXPECT_EQ(value(5), "2000");  // MA_VIEW in ms
    // 4000 clocks over 2000 ms are 2000 a second, shown as 2.
    EXPECT_EQ(value(10), "2");    // 2000 clocks a second, in thousands
    // 90 clocks over 4 calls are 22.5, cut to 22.
    EXPECT_EQ(value(11), "22");   // the mean per measurement
}

}  // namespace
}  // namespace vorn
