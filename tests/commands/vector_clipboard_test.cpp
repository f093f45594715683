#include "commands/vector_clipboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "commands/clipboard_exchange.h"
#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "commands/object_list_edits.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "foundation/byte_order.h"
#include "platform/clipboard.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// One open document window: a 32-bit layer under a vector layer (active)
// holding `objects` rectangles 10 pixels apart.
struct TWindow {
    CMangaEngine doc;
    CMangaUndo undo;
    CMangaLayer* layer = nullptr;
    TClipDocument clip;

    TWindow(int32_t id, int objects)
    {
        EXPECT_TRUE(doc.InitDocument(300, 300, kLayer32));
        int32_t index;
        layer = doc.AddLayerVector(&index);
        for (int i = 0; i < objects; ++i) AddRect(10 * i);
        clip = {id, &doc, &undo};
    }
    void AddRect(int x) { doc.AddVectorObject(layer, layer->objects.count)->SetRect(x, 0, 5, 5); }
    int X(int i) const { return layer->objects.Get(i)->box.x; }
    std::string TopLabel() const { return undo.GetUndoRecord() ? undo.GetUndoRecord()->label : std::string(); }
};

// A desktop clipboard that another run of the program can take with a put
// of its own.
class CSharedClipboard : public CProcessClipboard {
public:
    bool takenByAnotherRun = false;

    bool Put(TClipFormat format, TClipBytes data) override
    {
        takenByAnotherRun = false;
        return CProcessClipboard::Put(format, std::move(data));
    }
    bool HoldsLastPut() override { return !takenByAnotherRun; }
};

class VectorClipboard : public ::testing::Test {
protected:
    std::shared_ptr<CSharedClipboard> board = std::make_shared<CSharedClipboard>();
    TWindow a{11, 4}, b{12, 2};
    TClipDocuments open{a.clip, b.clip};

    void SetUp() override
    {
        SetClipboardBackend(board);
        ForgetVectorClipboard();
    }
    void TearDown() override { SetClipboardBackend(nullptr); }
    TClipBytes Block()
    {
        TClipBytes bytes;
        OpenClipboardHold();
        GetClipboardBytes(CF_DIF, bytes);
        CloseClipboardHold();
        return bytes;
    }
    void PutBlock(const TClipBytes& bytes)
    {
        OpenClipboardHold();
        PutClipboardData(CF_DIF, bytes);
        CloseClipboardHold();
    }
};

TEST_F(VectorClipboard, TheBlockNamesWindowLayerCountAndIndices)
{
    a.layer->SetSelection({1, 3});
    ASSERT_TRUE(PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open));
    const TClipBytes block = Block();
    ASSERT_EQ(block.size(), 12u + 16u + 8u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "VORN");
    const uint32_t expected[] = {100, 24, 11, 1, 4, 2, 1, 3};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(LoadLe32(&block[4 + 4 * i]), expected[i]) << i;
    EXPECT_TRUE(CanPasteVector());
}

TEST_F(VectorClipboard, CopyPastesAtTheEndAndSelectsOnlyTheCopies)
{
    a.layer->SetSelection({0, 2});
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    ASSERT_EQ(PasteVectors(a.clip, open), kPasteDone);
    EXPECT_EQ(a.TopLabel(), "Paste Vector");
    ASSERT_EQ(a.layer->objects.count, 6);
    EXPECT_EQ(a.X(4), 0);
    EXPECT_EQ(a.X(5), 20);
    EXPECT_EQ(a.layer->objects.CountSelected(), 2);
    EXPECT_TRUE(a.layer->objects.IsSelected(4) && a.layer->objects.IsSelected(5));

    // The source changed its count: the paste does nothing and empties the
    // block, so the next one is refused too.
    EXPECT_EQ(PasteVectors(b.clip, open), kPasteNothing);
    EXPECT_EQ(b.layer->objects.count, 2);
    EXPECT_FALSE(CanPasteVector());
    EXPECT_EQ(Block().size(), 12u);
}

TEST_F(VectorClipboard, ACutWithinOneLayerMovesTheObjectsAsOneStep)
{
    const TDocSnapshot before = Snapshot(a.doc);
    a.layer->SetSelection({0, 2});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    EXPECT_TRUE(a.layer->objects.Get(0)->prop.cutMark);
    EXPECT_FALSE(a.layer->objects.Get(1)->prop.cutMark);
    ASSERT_EQ(PasteVectors(a.clip, open), kPasteDone);
    EXPECT_EQ(a.TopLabel(), "Cut/Paste Vector");
    ASSERT_EQ(a.layer->objects.count, 4);
    const int order[] = {10, 30, 0, 20};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.X(i), order[i]);
    EXPECT_FALSE(a.layer->objects.Get(2)->prop.cutMark);
    // A cut pastes once.
    EXPECT_FALSE(CanPasteVector());
    EXPECT_EQ(PasteVectors(a.clip, open), kPasteNothing);
    EXPECT_EQ(a.layer->objects.count, 4);
    a.undo.Execute(kDirectionUndo, a.doc);
    ExpectSameDocument(Snapshot(a.doc), before);
}

// The block names objects by their places: a cut object dragged to another
// place in its list left the place to an object never cut, which the paste
// then moved (or, from another document, deleted) while the cut one stayed
// marked. A cut takes only the objects it marked.
TEST_F(VectorClipboard, ACutWhoseObjectsChangedPlacesPastesNothing)
{
    a.layer->SetSelection({0});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_EQ(MoveObject(a.doc, &a.undo, 0, 2), kChangeObjects);
    const TDocSnapshot before = Snapshot(a.doc), beforeB = Snapshot(b.doc);
    EXPECT_EQ(PasteVectors(b.clip, open), kPasteNothing);
    ExpectSameDocument(Snapshot(a.doc), before);
    ExpectSameDocument(Snapshot(b.doc), beforeB);
    EXPECT_FALSE(CanPasteVector());
    EXPECT_FALSE(a.layer->objects.Get(2)->prop.cutMark);

    // Back in their places, the objects cut are taken as before.
    a.layer->SetSelection({1});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_EQ(MoveObject(a.doc, &a.undo, 1, 3), kChangeObjects);
    ASSERT_EQ(MoveObject(a.doc, &a.undo, 3, 1), kChangeObjects);
    ASSERT_EQ(PasteVectors(b.clip, open), kPasteDone);
    EXPECT_EQ(b.X(2), 20);
    EXPECT_EQ(a.layer->objects.count, 3);
}

// A copy pastes the objects copied wherever they now lie, not the objects
// that took their places; once a copied object is gone it pastes nothing.
// An undo that puts the layer back from its copy brings the objects back.
TEST_F(VectorClipboard, ACopyPastesTheObjectsCopiedNotThoseInTheirPlaces)
{
    const auto deleteAt = [](TWindow& w, int32_t index) {
        w.layer->SetSelection({index});
        ASSERT_EQ(DeleteSelectedObjects(w.doc, w.undo), kObjectDone);
    };
    struct TCase {
        const char* change;
        std::function<void(TWindow&, const TClipDocuments&)> apply;
        int pastedX;  // -1: nothing pasted
    };
    const TCase cases[] = {
        {"dragged above another",
         [](TWindow& w, const TClipDocuments&) { ASSERT_EQ(MoveObject(w.doc, &w.undo, 1, 3), kChangeObjects); }, 10},
        {"one below deleted, one added", [&](TWindow& w, const TClipDocuments&) { deleteAt(w, 0), w.AddRect(99); }, 10},
        {"itself deleted, one added", [&](TWindow& w, const TClipDocuments&) { deleteAt(w, 1), w.AddRect(99); }, -1},
        {"itself deleted, then undone",
         [&](TWindow& w, const TClipDocuments&) { deleteAt(w, 1), w.undo.Execute(kDirectionUndo, w.doc); }, 10},
        {"pasted, then undone",
         [](TWindow& w, const TClipDocuments& docs) {
             ASSERT_EQ(PasteVectors(w.clip, docs), kPasteDone);
             w.undo.Execute(kDirectionUndo, w.doc);
         },
         10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.change);
        TWindow source{21, 4}, target{22, 2};
        const TClipDocuments docs{source.clip, target.clip};
        source.layer->SetSelection({1});
        ASSERT_TRUE(PutVectorsOnClipboard(CLIP_VECTOR_COPY, source.clip, docs));
        c.apply(source, docs);
        ASSERT_EQ(source.layer->objects.count, 4);
        const bool pastes = c.pastedX >= 0;
        EXPECT_EQ(PasteVectors(target.clip, docs), pastes ? kPasteDone : kPasteNothing);
        ASSERT_EQ(target.layer->objects.count, pastes ? 3 : 2);
        if (pastes) EXPECT_EQ(target.X(2), c.pastedX);
        EXPECT_EQ(CanPasteVector(), pastes);
    }
}

TEST_F(VectorClipboard, ACutAcrossDocumentsIsAStepInEach)
{
    const TDocSnapshot beforeA = Snapshot(a.doc), beforeB = Snapshot(b.doc);
    a.layer->SetSelection({1});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_EQ(PasteVectors(b.clip, open), kPasteDone);
    EXPECT_EQ(b.TopLabel(), "Paste Vector");
    EXPECT_EQ(a.TopLabel(), "Cut Vector");
    ASSERT_EQ(b.layer->objects.count, 3);
    EXPECT_EQ(b.X(2), 10);
    EXPECT_EQ(a.layer->objects.count, 3);
    a.undo.Execute(kDirectionUndo, a.doc);
    b.undo.Execute(kDirectionUndo, b.doc);
    ExpectSameDocument(Snapshot(a.doc), beforeA);
    ExpectSameDocument(Snapshot(b.doc), beforeB);
}

TEST_F(VectorClipboard, ACutIntoAnEmptyLayerOfTheSameDocumentUndoesAsOneStep)
{
    // Both layers go into the step as copies, the empty one too; undo gives
    // the source back with its selected object current.
    a.layer->SetSelection({1, 3});
    a.layer->objects.SelectOrToggle(1, true);
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    CMangaLayer* empty = a.doc.AddLayerVector(nullptr);
    const TDocSnapshot before = Snapshot(a.doc);
    ASSERT_EQ(PasteVectors(a.clip, open), kPasteDone);
    EXPECT_EQ(a.TopLabel(), "Cut/Paste Vector");
    EXPECT_EQ(empty->objects.count, 2);
    EXPECT_EQ(a.layer->objects.count, 2);
    a.undo.Execute(kDirectionUndo, a.doc);
    ExpectSameDocument(Snapshot(a.doc), before);
    EXPECT_EQ(a.layer->objects.GetCurrentIndex(), 1);
}

// The limit: a paste that does not fit pastes nothing and deletes no
// original; the block stays for a paste once there is room.
TEST_F(VectorClipboard, AFullLayerTakesNoPasteAndTheOriginalsStay)
{
    while (b.layer->objects.count < kMaxVectorObjects - 1) b.AddRect(0);
    a.layer->SetSelection({0, 1});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    const TDocSnapshot beforeA = Snapshot(a.doc), beforeB = Snapshot(b.doc);
    EXPECT_EQ(PasteVectors(b.clip, open), kPasteFull);
    ExpectSameDocument(Snapshot(a.doc), beforeA);
    ExpectSameDocument(Snapshot(b.doc), beforeB);
    EXPECT_FALSE(a.undo.CanUndo() || b.undo.CanUndo());
    EXPECT_TRUE(CanPasteVector());

    // A full layer cut and pasted into itself only reorders.
    while (a.layer->objects.count < kMaxVectorObjects) a.AddRect(5);
    a.layer->SetSelection({0});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_EQ(PasteVectors(a.clip, open), kPasteDone);
    EXPECT_EQ(a.layer->objects.count, kMaxVectorObjects);
    EXPECT_EQ(a.X(kMaxVectorObjects - 1), 0);
}

// A layer locked after its objects were cut keeps them: the paste, into
// another document or another layer of the same one, changes nothing and
// the cut waits for the layer to be unlocked.
TEST_F(VectorClipboard, ACutFromALayerLockedSincePastesNothing)
{
    ASSERT_NE(a.doc.AddLayerVector(nullptr), nullptr);
    for (const TClipDocument& destination : {b.clip, a.clip}) {
        SCOPED_TRACE(destination.window);
        a.doc.SetActiveLayer(1);
        CMangaLayer& source = *a.doc.layers.Get(1);  // undo puts back a new layer
        source.SetSelection({1, 2});
        PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
        source.prop.locked = true;
        if (destination.document == &a.doc) a.doc.SetActiveLayer(2);
        const TDocSnapshot beforeA = Snapshot(a.doc), beforeB = Snapshot(b.doc);
        EXPECT_EQ(PasteVectors(destination, open), kPasteLocked);
        ExpectSameDocument(Snapshot(a.doc), beforeA);
        ExpectSameDocument(Snapshot(b.doc), beforeB);
        EXPECT_FALSE(a.undo.CanUndo() || b.undo.CanUndo());
        EXPECT_TRUE(CanPasteVector());

        source.prop.locked = false;
        ASSERT_EQ(PasteVectors(destination, open), kPasteDone);
        EXPECT_EQ(source.objects.count, 2);
        for (TWindow* w : {&a, &b})
            if (w->undo.CanUndo()) w->undo.Execute(kDirectionUndo, w->doc);
    }
}

TEST_F(VectorClipboard, ObjectsWithoutMemoryForTheirCopiesPasteNothing)
{
    CImage32 picture(30, 20);
    picture.Fill(0xFF336699u);
    CMangaVector* image = a.doc.AddVectorObject(a.layer, a.layer->objects.count);
    ASSERT_TRUE(image->SetImage32(picture, kVectorImage));
    a.layer->SetSelection({0, 4});
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    const TDocSnapshot before = Snapshot(b.doc);
    {
        CFailingAllocation exhausted;
        EXPECT_EQ(PasteVectors(b.clip, open), kPasteNoMemory);
    }
    ExpectSameDocument(Snapshot(b.doc), before);
    EXPECT_FALSE(b.undo.CanUndo());
    ASSERT_EQ(PasteVectors(b.clip, open), kPasteDone);
    ASSERT_EQ(b.layer->objects.count, 4);
    EXPECT_EQ(b.layer->objects.Get(3)->image32.GetPixel(5, 5), 0xFF336699u);
}

// The block is outside data: only this run's last block resolves, and
// nothing that does not match it pastes or crashes.
TEST_F(VectorClipboard, ForeignOrDamagedBlocksPasteNothing)
{
    a.layer->SetSelection({1});
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    const TClipBytes good = Block();
    auto changed = [&](size_t at, uint32_t value) {
        TClipBytes bytes = good;
        StoreLe32(&bytes[at], value);
        return bytes;
    };
    const std::vector<TClipBytes> bad = {
        changed(12, 99),          // another window
        changed(16, 0),           // a raster layer
        changed(24, 0x7FFFFFFF),  // a count that lies
        changed(28, 9),           // an index past the layer
        changed(8, 0x7FFFFFF0),   // a payload larger than the block
        TClipBytes(good.begin(), good.end() - 1),
        {'V', 'O', 'R', 'N'},
    };
    for (const TClipBytes& bytes : bad) {
        PutBlock(bytes);
        EXPECT_FALSE(CanPasteVector());
        EXPECT_EQ(PasteVectors(b.clip, open), kPasteNothing);
        EXPECT_EQ(b.layer->objects.count, 2);
        EXPECT_FALSE(b.undo.CanUndo());
    }

    // A block left by an earlier run is not this run's, though well formed.
    PutBlock(good);
    ForgetVectorClipboard();
    EXPECT_FALSE(CanPasteVector());
    EXPECT_EQ(PasteVectors(b.clip, open), kPasteNothing);

    // A closed source window resolves to nothing.
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    EXPECT_EQ(PasteVectors(b.clip, {b.clip}), kPasteNothing);

    // Another run whose window, layer and selection match writes the very
    // same bytes for its own objects: they are not this run's to paste.
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    PutBlock(Block());
    board->takenByAnotherRun = true;
    EXPECT_FALSE(CanPasteVector());
    EXPECT_EQ(PasteVectors(b.clip, open), kPasteNothing);
    EXPECT_EQ(b.layer->objects.count, 2);
}

TEST_F(VectorClipboard, ANewBlockReplacesTheCutMarks)
{
    a.layer->SetSelection({0});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_TRUE(a.layer->objects.Get(0)->prop.cutMark);
    a.layer->SetSelection({1});
    PutVectorsOnClipboard(CLIP_VECTOR_COPY, a.clip, open);
    EXPECT_FALSE(a.layer->objects.Get(0)->prop.cutMark);
    EXPECT_FALSE(a.layer->objects.Get(1)->prop.cutMark);
}

// Copies of cut objects are not on the clipboard: they showed as cut while
// the paste was to move only the originals.
TEST_F(VectorClipboard, CopiesOfCutObjectsAreNotMarkedCut)
{
    a.layer->SetSelection({1});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    int32_t at;
    CMangaLayer* copy = a.doc.DuplicateLayer(&at);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->objects.Get(1)->prop.cutMark);
    ASSERT_EQ(PasteVectors(b.clip, open), kPasteDone);
    EXPECT_EQ(a.layer->objects.count, 3);
    EXPECT_EQ(copy->objects.count, 4);

    copy->SetSelection({2});
    PutVectorsOnClipboard(CLIP_VECTOR_CUT, a.clip, open);
    ASSERT_TRUE(copy->objects.Get(2)->prop.cutMark);
    ASSERT_EQ(DuplicateCurrentObject(a.doc, a.undo), kObjectDone);
    EXPECT_FALSE(copy->objects.Get(3)->prop.cutMark);
}

}  // namespace
}  // namespace vorn
