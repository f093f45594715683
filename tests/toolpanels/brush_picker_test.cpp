/*
 * Drives a brush picker through its grid view and checks which record the tool settings point at
 * afterwards. The picker owns the brushes of a set, while the control holds a bare pointer to one
 * of them or to its own brush. So copying, deleting, reordering and changing sets must each leave
 * that pointer on a live record. Selecting in the view is separate from applying, and the tests
 * call ApplySelectedBrush where they need the pointer to follow.
 */
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "toolpanels/brush_picker.h"

namespace vorn {
namespace {

// The brush page over the six defaults, its grid 200 pixels wide (four
// columns) without a top panel.
class BrushPickerTest : public TempFolderTest {
protected:
    // The base SetUp comes first because it makes the folder that Load is given.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        picker.onApplied = [this] { ++applied; };
        picker.Load(dir);
        picker.view.Resize(200, 200, 40, 20);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& b : picker.Brushes()) names.push_back(b->name);
        return names;
    }
    // The tool settings point at a record of the set or at their own.
    bool CurrentIsValid()
    {
        // Only addresses are compared, so a stale pointer is never read through.
        if (control.GetBrushInfo() == &control.brush) return true;
        for (const auto& b : picker.Brushes()) {
            if (b.get() == control.GetBrushInfo()) return true;
        }
        return false;
    }

    // Declared before the picker, which is built on a reference to it and so must be constructed
    // later and destroyed earlier.
    CMangaControl control;
    CBrushPicker picker{control};
    int applied = 0;
};

TEST(BrushNameLabel, ShowsRWhenItPrintsApart)
{
    // The labels are compared as printed, with one decimal: 10.04 and 10 both print as 10.0, so R
    // is left out.
    const struct {
        double size, r;
        const char* label;
    } cases[] = {{15, 15, "B (15.0 px)"}, {12.5, 10, "B (12.5 / 10.0 px)"}, {10.04, 10, "B (10.0 px)"}};
    for (const auto& c : cases) {
        CBrushInfo b;
        b.name = "B";
        b.size = c.size;
        b.R = c.r;
        EXPECT_EQ(BrushNameLabel(b), c.label);
    }
}

TEST_F(BrushPickerTest, StartsOnPenAndStepsStopAtTheEnds)
{
    picker.ApplySelectedBrush();
    EXPECT_EQ(picker.NameLabel(), "Pen (15.0 px)");
    EXPECT_EQ(control.GetBrushInfo(), picker.Brushes()[0].get());
    picker.SelectPreviousBrush();
    EXPECT_EQ(picker.view.grid.selected, 0);
    // Eight steps over six brushes: the extra ones stay on index 5 instead of wrapping round to
    // the first.
    for (int i = 0; i < 8; ++i) picker.SelectNextBrush();
    EXPECT_EQ(picker.view.grid.selected, 5);
    EXPECT_EQ(control.GetBrushInfo()->name, "Eraser");
    picker.view.Select(-1);
    // With nothing selected, a step back lands on the first brush.
    picker.SelectPreviousBrush();
    EXPECT_EQ(picker.view.grid.selected, 0);
}

TEST_F(BrushPickerTest, CopyKeepsTheCurrentBrushThroughTheListGrowing)
{
    picker.ApplySelectedBrush();
    CBrushInfo* pen = control.GetBrushInfo();
    for (int i = 0; i < 40; ++i) picker.CopySelected();  // enough to move a vector's storage
    // The first copy lands behind the six defaults, at index 6, and the fortieth at 6 + 39, where
    // the selection ends. Copying selects without applying, so the tool settings still hold the
    // original record at its old address.
    EXPECT_EQ(picker.Brushes()[6]->name, "Penのコピー");
    EXPECT_EQ(picker.Brushes()[6]->size, 15.0);
    EXPECT_EQ(picker.view.grid.selected, 6 + 39);
    EXPECT_EQ(control.GetBrushInfo(), pen);
    EXPECT_EQ(pen->name, "Pen");
}

TEST_F(BrushPickerTest, DeleteNeverLeavesTheToolSettingsOnARemovedRecord)
{
    // The applied brush deleted from the middle: its successor is applied.
    picker.view.Select(2);
    picker.ApplySelectedBrush();
    // The stroke holds a pointer of its own to the same record, so the deletion has to move both.
    control.stroke.SetBrushInfo(control.GetBrushInfo());
    ASSERT_TRUE(picker.DeleteSelected());
    EXPECT_TRUE(CurrentIsValid());
    EXPECT_EQ(control.GetBrushInfo()->name, "Watercolor");
    EXPECT_EQ(control.stroke.GetBrushInfo(), control.GetBrushInfo());

    // The last brush: the first is selected and applied.
    picker.view.Select(4);
    // Five brushes are left after the first deletion, so index 4 is the last and has no successor.
    ASSERT_TRUE(picker.DeleteSelected());
    EXPECT_EQ(picker.view.grid.selected, 0);
    EXPECT_EQ(control.GetBrushInfo()->name, "Pen");

    // The only brush left: the tool settings' own brush.
    while (picker.DeleteSelected()) {
    }
    // The loop above ends when DeleteSelected returns false on the emptied set.
    EXPECT_EQ(control.GetBrushInfo(), &control.brush);
    EXPECT_EQ(picker.NameLabel(), "");
    EXPECT_FALSE(picker.CopySelected());
}

TEST_F(BrushPickerTest, CancelledAddLeavesSetAndSelection)
{
    picker.view.Select(3);
    CBrushInfo* added = picker.BeginAdd();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, "NONAME");
    EXPECT_EQ(picker.view.grid.selected, 6);
    // Cancelling drops the record that BeginAdd appended and selected, and brings back the
    // selection from before it. Nothing was applied on the way, so the callback count is still
    // zero.
    picker.CancelAdd();
    EXPECT_EQ(picker.Brushes().size(), 6u);
    EXPECT_EQ(picker.view.grid.selected, 3);
    EXPECT_EQ(applied, 0);
}

TEST_F(BrushPickerTest, AFullSetTakesNoMoreBrushes)
{
    picker.view.Select(0);
    // Records are pushed straight into the set, which leaves the selection on 0 and brings the
    // count exactly to the limit.
    while (picker.Brushes().size() < static_cast<size_t>(kMaxBrushesPerSet))
        picker.Brushes().push_back(std::make_unique<CBrushInfo>());
    EXPECT_EQ(picker.BeginAdd(), nullptr);
    EXPECT_FALSE(picker.CopySelected());
    EXPECT_EQ(picker.Brushes().size(), static_cast<size_t>(kMaxBrushesPerSet));
    EXPECT_EQ(picker.view.grid.selected, 0);
}

TEST_F(BrushPickerTest, RightDragReordersAndAppliesTheMovedBrush)
{
    picker.ApplySelectedBrush();
    CBrushInfo* pen = control.GetBrushInfo();
    auto& v = picker.view;
    // Brush 4 is the first cell of the second row, brush 1 the second cell.
    EXPECT_EQ(v.MouseDown(5, 55, kListModeReorder).code, kListNothing);
    v.MouseMove(45, 5);
    // The result of the release goes on to the picker. Index 4 lands on index 1, and the brushes
    // from 1 to 3 each move one place back.
    picker.OnViewResult(v.MouseUp());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pen", "Edge", "Pencil", "AirBrush", "Watercolor", "Eraser"}));
    EXPECT_EQ(v.grid.selected, 1);
    EXPECT_EQ(control.GetBrushInfo()->name, "Edge");
    EXPECT_EQ(pen->name, "Pen");  // the record itself did not move

    // Released over the pressed cell, or outside every cell: nothing moves.
    v.MouseDown(5, 5, kListModeReorder);
    v.MouseMove(5, 5);
    EXPECT_EQ(v.MouseUp().code, kListNothing);
    v.MouseDown(5, 5, kListModeReorder);
    v.MouseMove(190, 190);
    EXPECT_EQ(v.MouseUp().code, kListNothing);
    EXPECT_EQ(picker.Brushes()[0]->name, "Pen");
}

TEST_F(BrushPickerTest, LeftPressSelectsOnlyAnotherBrush)
{
    auto& v = picker.view;
    EXPECT_EQ(v.MouseDown(5, 5, kListModeSelect).code, kListNothing);  // already selected
    const TListViewResult r = v.MouseDown(85, 5, kListModeSelect);
    EXPECT_EQ(r.code, kListChanged);
    // The press at x = 85 falls in the third cell of the first row, index 2.
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(v.MouseDown(190, 190, kListModeSelect).code, kListNothing);
    // The view moved its selection by itself, as no result was passed to the picker, and the press
    // outside the cells did not clear it.
    EXPECT_EQ(v.grid.selected, 2);
}

TEST_F(BrushPickerTest, ChangingSetAppliesItsFirstBrushOrTheOwnBrush)
{
    // Set 1 holds no brushes here, so nothing can be selected and the control falls back to its
    // own brush.
    picker.SelectSet(1);
    EXPECT_EQ(control.GetBrushInfo(), &control.brush);
    EXPECT_EQ(picker.view.grid.selected, -1);
    picker.SelectSet(0);
    EXPECT_EQ(control.GetBrushInfo()->name, "Pen");
}

}  // namespace
}  // namespace vorn
