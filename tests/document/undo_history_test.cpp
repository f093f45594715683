#include "document/undo_history.h"

#include <gtest/gtest.h>

#include "document/edit_change.h"
#include "document/manga_engine.h"
#include "document/object_copies.h"
#include "platform/system_hooks.h"

namespace vorn {
namespace {

// A document of one 32-bit layer; each step is a resolution change, which
// holds no copies, unless a test needs sized records.
struct UndoFixture : testing::Test {
    CMangaEngine doc;
    CMangaUndo undo;
    void SetUp() override
    {
        EXPECT_TRUE(doc.Reset(300, 200));
        EXPECT_NE(doc.AddLayer32(nullptr), nullptr);
    }
    // Records one resolution step and makes it.
    void Step(int dpi)
    {
        undo.PushResolution(doc.dpi, dpi, "Resolution");
        doc.dpi = dpi;
    }
};

TEST_F(UndoFixture, RingsKeepTheNewest128Steps)
{
    for (int i = 1; i <= 129; ++i) Step(100 + i);
    EXPECT_EQ(undo.count, 128);
    EXPECT_EQ(undo.position, 1);
    for (int i = 0; i < 128; ++i) EXPECT_NE(undo.Execute(kDirectionUndo, doc), 0u);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoRecord(), nullptr);
    EXPECT_EQ(doc.dpi, 101);  // the first step can no longer be undone
    EXPECT_TRUE(undo.CanRedo());
    EXPECT_EQ(undo.Execute(kDirectionUndo, doc), 0u);  // only redo is possible
    EXPECT_EQ(doc.dpi, 101);
    EXPECT_EQ(undo.Execute(kDirectionRedo, doc), uint32_t(kChangeCanvasSize));
    EXPECT_EQ(doc.dpi, 102);
}

TEST_F(UndoFixture, ANewStepDropsTheUndoneOnes)
{
    for (int i = 1; i <= 10; ++i) Step(100 + i);
    for (int i = 0; i < 3; ++i) undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(doc.dpi, 107);
    ASSERT_NE(undo.GetRedoRecord(), nullptr);
    Step(500);
    EXPECT_EQ(undo.count, 8);
    EXPECT_EQ(undo.redoOffset, 0);
    EXPECT_FALSE(undo.CanRedo());
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(doc.dpi, 107);
    // Redo and undo repeat with the same results.
    for (int i = 0; i < 2; ++i) {
        undo.Execute(kDirectionRedo, doc);
        EXPECT_EQ(doc.dpi, 500);
        undo.Execute(kDirectionUndo, doc);
        EXPECT_EQ(doc.dpi, 107);
    }

    // Their copies go with them: the memory line counts only what is held.
    doc.GetLayer(0)->image32.SetPixel(0, 0, 0xFF000000u);
    CMangaUndo history;
    for (int i = 0; i < 3; ++i) history.PushLayer(*doc.GetLayer(0), 0, "Layer");
    ASSERT_GT(history.TotalSize(), 0);
    for (int i = 0; i < 3; ++i) history.Execute(kDirectionUndo, doc);
    history.PushResolution(doc.dpi, doc.dpi, "Resolution");
    EXPECT_EQ(history.TotalSize(), 0);
}

TEST_F(UndoFixture, SavePointIsAPositionInTheHistory)
{
    EXPECT_FALSE(undo.IsChanged());
    Step(300);
    Step(400);
    EXPECT_TRUE(undo.IsChanged());
    undo.MarkSaved();
    EXPECT_FALSE(undo.IsChanged());

    // Save, undo, a new step: changed, though as many steps were made as undone.
    undo.Execute(kDirectionUndo, doc);
    EXPECT_TRUE(undo.IsChanged());
    Step(350);
    EXPECT_TRUE(undo.IsChanged());
    undo.Execute(kDirectionUndo, doc);
    EXPECT_TRUE(undo.IsChanged());  // the saved state was dropped with the undone step

    // Undoing and redoing back to the saved state counts as unchanged.
    undo.MarkSaved();
    undo.Execute(kDirectionUndo, doc);
    EXPECT_TRUE(undo.IsChanged());
    undo.Execute(kDirectionRedo, doc);
    EXPECT_FALSE(undo.IsChanged());

    // Saved with nothing to undo, then the oldest steps fall out of the ring.
    undo.Clear();
    EXPECT_FALSE(undo.IsChanged());
    for (int i = 0; i < 130; ++i) Step(100 + i);
    undo.MarkSaved();
    Step(99);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_FALSE(undo.IsChanged());
    while (undo.CanUndo()) undo.Execute(kDirectionUndo, doc);
    EXPECT_TRUE(undo.IsChanged());

    // A change that no step records (a vector-layer file loaded) keeps the
    // document changed after the history is emptied, until the next save.
    undo.Clear(true);
    EXPECT_TRUE(undo.IsChanged());
    undo.MarkSaved();
    EXPECT_FALSE(undo.IsChanged());

    // So does one that leaves the steps in place (a script's own edit): no
    // undo or redo comes back to the saved state before the next save.
    Step(120);
    undo.MarkUnrecordedChange();
    EXPECT_TRUE(undo.CanUndo());
    undo.Execute(kDirectionUndo, doc);
    EXPECT_TRUE(undo.IsChanged());
    undo.Execute(kDirectionRedo, doc);
    EXPECT_TRUE(undo.IsChanged());
    undo.MarkSaved();
    EXPECT_FALSE(undo.IsChanged());
}

TEST_F(UndoFixture, BudgetKeepsTheStepThatCrossesIt)
{
    CMangaLayer* layer = doc.GetLayer(0);
    for (int c = 0; c < 2; ++c) layer->image32.SetPixel(c * 128, 0, 0xFF000000u);
    undo.PushLayer(*layer, 0, "Layer");
    const int64_t size = CMangaUndo::RecordSize(*undo.GetUndoRecord());
    ASSERT_GT(size, 0);

    for (int kept : {3, 4}) {
        CMangaUndo history;
        history.budget = 3 * size;
        for (int i = 0; i < kept; ++i) history.PushLayer(*layer, 0, "Layer");
        EXPECT_EQ(history.count, kept);  // three fit exactly; the fourth crosses and stays
        EXPECT_EQ(history.TotalSize(), kept * size);
        history.PushLayer(*layer, 0, "Layer");
        EXPECT_EQ(history.count, 4);
        EXPECT_EQ(history.TotalSize(), 4 * size);  // older slots were emptied
    }

    // One step larger than the whole budget is still kept, alone.
    CMangaUndo small;
    small.budget = size / 2;
    small.PushLayer(*layer, 0, "Layer");
    small.PushLayer(*layer, 0, "Layer");
    EXPECT_EQ(small.count, 1);
    EXPECT_TRUE(small.CanUndo());
}

// The moves and turns of objects keep the objects whole, pictures and all:
// a picture object nudged over and over holds a copy of its picture in
// every step, which the budget counts as it counts a layer's copy.
TEST_F(UndoFixture, BudgetCountsThePicturesOfObjectCopies)
{
    int32_t layerIndex = 0;
    CMangaLayer* layer = doc.AddLayerVector(&layerIndex);
    ASSERT_NE(layer, nullptr);
    CImage32 picture(256, 256);
    picture.Fill(0xFF336699u);
    CMangaVector* object = doc.AddVectorObject(layer, 0);
    ASSERT_TRUE(object->SetImage32(picture, kVectorImage));
    const int64_t size = TiledImageBytes(object->image32) + LevelBytes(object->mip32);
    ASSERT_GT(size, 0);

    undo.budget = 2 * size + size / 2;
    for (int i = 0; i < 5; ++i) {
        std::vector<TObjectCopy> before;
        ASSERT_TRUE(CopySelectedObjects(*layer, layerIndex, before));
        object->Move(1, 0);
        undo.PushVectorMove(*layer, layerIndex, 0, 1, 0, std::move(before), "Move Vector");
    }
    EXPECT_EQ(undo.count, 3);  // the third crosses the budget and stays
    EXPECT_GE(undo.TotalSize(), 3 * size);
}

TEST_F(UndoFixture, StaleAndUndefinedRecordsAreSkippedAndReported)
{
    const int shown = GetLastMessageBox().shownCount;
    undo.PushLayerProp(5, TMangaLayerProp(), "Layer Property");  // no layer 5
    EXPECT_EQ(undo.Execute(kDirectionUndo, doc), 0u);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(undo.Execute(kDirectionRedo, doc), 0u);  // its reverse was never built
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);

    TUndoData& r = undo.BeginStep();
    r.kind = 22;
    r.label = "Odd";
    undo.EndStep();
    EXPECT_EQ(undo.Execute(kDirectionUndo, doc), 0u);
    EXPECT_EQ(GetLastMessageBox().text, "Undefined Redo Data");
    EXPECT_EQ(undo.GetRedoRecord()->label, "Odd");
}

}  // namespace
}  // namespace vorn
