#include "layerpanels/filler_list.h"

#include <gtest/gtest.h>

#include "brush/gradient_preview.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "document/undo_records.h"

namespace vorn {
namespace {

constexpr int kRow = CMangaViewFiller::kRowHeight;

// A vector layer with one rectangle carrying three gradient fills whose
// first colours are 1, 2 and 3 (the top row shows the third).
class FillerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.InitDocument(64, 64, kLayerVector));
        CMangaLayer* layer = doc.GetActiveLayer();
        object = doc.AddVectorObject(layer, 0);
        object->prop.kind = kVectorRect;
        object->box.Set(0, 0, 32, 32);
        for (TBpp32 c : {0xFF000001u, 0xFF000002u, 0xFF000003u})
            object->filler.AddGradient(0, 0, c, 10, 10, 0xFFFFFFFFu, TFillerGradient::kLinear,
                                       TFillerGradient::kClamp, TFillerGradient::kTwoColours);
        target.document = &doc;
        target.undo = &undo;
        list.Resize(200, 3 * kRow);
    }
    TBpp32 FirstColourAt(int index) { return object->filler.entries.Get(index)->gradient.c0; }
    void PointAt(int y)
    {
        list.pointerX = 60;
        list.pointerY = y;
    }

    CMangaEngine doc;
    CMangaUndo undo;
    CMangaVector* object = nullptr;
    TFillerTarget target;
    CMangaViewFiller list;
};

TEST_F(FillerListTest, RowsShowTheLastEntryOnTopAndEndAtTheList)
{
    const TFillerEntries* fills = target.Fills();
    const struct {
        int y, index;
    } cases[] = {{0, 2}, {kRow - 1, 2}, {kRow, 1}, {2 * kRow + 5, 0}, {3 * kRow, -1}, {-kRow, -1}};
    for (const auto& c : cases) {
        PointAt(c.y);
        EXPECT_EQ(list.RowAt(fills), c.index) << c.y;
    }
    list.scroll = kRow;
    PointAt(0);
    EXPECT_EQ(list.RowAt(fills), 1);
    EXPECT_EQ(list.RowAt(nullptr), -1);
}

TEST_F(FillerListTest, DragMovesTheEntryAsOneUndoStep)
{
    PointAt(5);  // entry 2
    EXPECT_EQ(list.MouseDown(target, 60, 5, true), RefreshForChange(kChangeObjectPick));
    list.MouseMove(target.Fills(), 60, 2 * kRow + 5);  // over entry 0
    const uint32_t mask = list.MouseUp(target, 60, 2 * kRow + 5, true);
    EXPECT_EQ(mask, RefreshForChange(kChangeFills));
    EXPECT_EQ(FirstColourAt(0), 0xFF000003u);
    EXPECT_EQ(FirstColourAt(1), 0xFF000001u);
    EXPECT_EQ(target.Fills()->GetCurrentIndex(), 0);
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoRecord()->label, "Add (Filler)");
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(FirstColourAt(0), 0xFF000001u);
    EXPECT_EQ(FirstColourAt(2), 0xFF000003u);

    // A release on the pressed row itself moves nothing and records nothing.
    PointAt(kRow + 5);
    list.MouseDown(target, 60, kRow + 5, true);
    EXPECT_EQ(list.MouseUp(target, 60, kRow + 5, true), 0u);
    EXPECT_EQ(list.pressed, -1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(FillerListTest, LeftColumnTogglesAndRightPressOnlyRepaints)
{
    PointAt(5);
    EXPECT_EQ(list.MouseDown(target, 5, 5, true), RefreshForChange(kChangeFills | kChangeObjectPick));
    EXPECT_EQ(object->filler.entries.Get(2)->enabled, 0);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(undo.IsChanged());  // no step, yet closing asks to save
    list.MouseUp(target, 5, 5, true);

    PointAt(kRow + 5);
    EXPECT_EQ(list.MouseDown(target, 5, kRow + 5, false), 0u);
    EXPECT_EQ(object->filler.entries.Get(1)->enabled, 1);
    EXPECT_EQ(target.Fills()->GetCurrentIndex(), 2);

    // A double click in the left column names no entry and swallows the
    // press that follows it.
    list.pointerX = 5;
    EXPECT_EQ(list.DblClick(target.Fills()), -1);
    EXPECT_EQ(list.MouseDown(target, 5, kRow + 5, true), 0u);
    EXPECT_EQ(object->filler.entries.Get(1)->enabled, 1);
    PointAt(kRow + 5);
    list.pointerX = 60;
    EXPECT_EQ(list.DblClick(target.Fills()), 1);
}

// On a locked layer a press picks the entry and nothing more: no toggle in
// the left column, no drag and no undo step.
TEST_F(FillerListTest, LockedLayerOnlyPicks)
{
    doc.GetActiveLayer()->prop.locked = true;
    PointAt(5);
    EXPECT_EQ(list.MouseDown(target, 5, 5, true), RefreshForChange(kChangeObjectPick));
    EXPECT_EQ(object->filler.entries.Get(2)->enabled, 1);
    EXPECT_EQ(target.Fills()->GetCurrentIndex(), 2);
    PointAt(2 * kRow + 5);
    list.Draw(target.Fills());
    EXPECT_EQ(list.MouseUp(target, 60, 2 * kRow + 5, true), 0u);
    EXPECT_EQ(FirstColourAt(2), 0xFF000003u);
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(FillerListTest, WithoutAVectorObjectTheListDoesNothing)
{
    doc.GetActiveLayer()->objects.Clear();
    EXPECT_EQ(target.Fills(), nullptr);
    PointAt(5);
    EXPECT_EQ(list.MouseDown(target, 60, 5, true), 0u);
    EXPECT_EQ(list.MouseUp(target, 60, 5, true), 0u);
    list.Draw(nullptr);
    EXPECT_TRUE(list.listImage.IsAll(0xFF808080u));
    EXPECT_EQ(TFillerTarget().Fills(), nullptr);
}

TEST(GradientPreview, MarginWidensForRepeatingWrapsAndSourceSetsTheBackground)
{
    EXPECT_EQ(GradientPreviewMargin(TFillerGradient::kClamp), 5);
    EXPECT_EQ(GradientPreviewMargin(TFillerGradient::kRepeat), 15);
    EXPECT_EQ(GradientPreviewMargin(TFillerGradient::kMirror), 15);

    TFillerGradient g;
    g.c0 = 0xFF000000u;
    g.c1 = 0xFFFFFFFFu;
    CImage32 clamp(45, 45), repeat(45, 45);
    DrawGradientPreview(clamp, g);
    g.wrap = TFillerGradient::kRepeat;
    DrawGradientPreview(repeat, g);
    // Clamped, the far corner is the second colour; repeated with the wider
    // margin, the ramp starts again before it.
    EXPECT_EQ(clamp.GetPixel(42, 42), 0xFFFFFFFFu);
    EXPECT_NE(repeat.GetPixel(42, 42), 0xFFFFFFFFu);

    // Foreground only over a checkerboard: the far, transparent end shows it.
    TFillerGradient fore;
    fore.source = TFillerGradient::kFore;
    fore.c0 = 0xFFFF0000u;
    CImage32 checker(45, 45);
    DrawGradientPreview(checker, fore);
    EXPECT_EQ(checker.GetPixel(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(checker.GetPixel(39, 43), 0xFFC0C0C0u);

    // Coinciding ends and an unknown shape draw without fault.
    TFillerGradient point;
    CImage32 one(1, 1);
    DrawGradientPreview(one, point);
    point.shape = 7;
    CImage32 untouched(4, 4);
    untouched.Fill(0xFF123456u);
    DrawGradientPreview(untouched, point);
    EXPECT_TRUE(untouched.IsAll(0xFF123456u));
}

}  // namespace
}  // namespace vorn
