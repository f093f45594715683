#include "commands/layer_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "document/whole_document_change.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {

// A 100 x 80 document, bottom to top: a 32-bit "A" with ink, a 32-bit "B"
// (active), an 8-bit "C" and a vector "D".
struct TStackRig {
    CMangaEngine doc;
    CMangaUndo undo;

    TStackRig()
    {
        EXPECT_TRUE(doc.InitDocument(100, 80, kLayer32));
        doc.GetLayer(0)->SetName("A");
        doc.GetLayer(0)->image32.SetPixel(5, 5, 0xFF102030);
        int32_t index = 0;
        doc.AddLayer32(&index)->SetName("B");
        doc.AddLayer8(&index)->SetName("C");
        doc.AddLayerVector(&index)->SetName("D");
        doc.SetActiveLayer(1);
        doc.GetLayer(1)->image32.SetPixel(1, 1, 0x80FF0000);
    }
    std::string Names() const
    {
        std::string out;
        for (int i = 0; i < doc.layers.count; ++i) out += (i ? "," : "") + doc.GetLayer(i)->prop.name;
        return out;
    }
    std::string TopLabel() const { return undo.GetUndoRecord() ? undo.GetUndoRecord()->label : ""; }
};

using TCommand = std::function<TLayerResult(TStackRig&)>;

struct TCommandCase {
    const char* label;
    int activeBefore;
    TCommand run;
};

// Every command records its own label, and its undo gives back the document
// it started from.
TEST(LayerStack, EachCommandRecordsItsLabelAndUndoRestoresTheDocument)
{
    const TProgressProc none;
    const TCommandCase cases[] = {
        {"Layer Add (32bpp)", 1, [](TStackRig& r) { return AddLayer(r.doc, r.undo, kLayer32); }},
        {"Layer Add (8bpp)", 1, [](TStackRig& r) { return AddLayer(r.doc, r.undo, kLayer8); }},
        {"Layer Add (1bpp)", 1, [](TStackRig& r) { return AddLayer(r.doc, r.undo, kLayer1); }},
        {"Layer Add (Vector)", 1, [](TStackRig& r) { return AddLayer(r.doc, r.undo, kLayerVector); }},
        {"Layer (Copy)", 1, [](TStackRig& r) { return CopyActiveLayer(r.doc, r.undo); }},
        {"Layer (Rasterize)", 3, [](TStackRig& r) { return RasterizeActiveLayer(r.doc, r.undo); }},
        {"Layer (Delete)", 1, [](TStackRig& r) { return DeleteActiveLayer(r.doc, r.undo); }},
        {"Layer (Combine)", 1, [](TStackRig& r) { return MergeActiveLayerDown(r.doc, r.undo); }},
        {"Layer (to 1bpp)", 1, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer1, none); }},
        {"Layer (to 8bpp)", 1, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer8, none); }},
        {"Layer (to 32bpp)", 2, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer32, none); }},
        {"Layer (Opaque)", 1, [&](TStackRig& r) { return MakeActiveLayerOpaque(r.doc, r.undo, none); }},
        {"Layer (Line)", 1,
         [&](TStackRig& r) { return ActiveLayerToLine(r.doc, r.undo, 0xFF0000FF, none); }},
        {"Layer (Resize)", 1, [&](TStackRig& r) { return ResizeActiveLayer(r.doc, r.undo, 50, 40, none); }},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        TStackRig rig;
        rig.doc.SetActiveLayer(c.activeBefore);
        const TDocSnapshot before = Snapshot(rig.doc);
        ASSERT_EQ(c.run(rig), TLayerResult::kDone);
        EXPECT_EQ(rig.TopLabel(), c.label);
        EXPECT_TRUE(rig.doc.modified);
        rig.undo.Execute(kDirectionUndo, rig.doc);
        ExpectSameDocument(Snapshot(rig.doc), before);
    }
}

// The layer-info window shows histograms the watch timer recounts for a
// layer marked changed: every command that redraws the active layer's
// pixels marks it, else an 8-bit layer kept showing its 32-bit counts.
TEST(LayerStack, CommandsThatRedrawPixelsMarkTheLayerForItsHistograms)
{
    const TProgressProc none;
    const TCommandCase cases[] = {
        {"to 1bpp", 1, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer1, none); }},
        {"to 8bpp", 1, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer8, none); }},
        {"to 32bpp", 2, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer32, none); }},
        {"opaque", 1, [&](TStackRig& r) { return MakeActiveLayerOpaque(r.doc, r.undo, none); }},
        {"line", 1, [&](TStackRig& r) { return ActiveLayerToLine(r.doc, r.undo, 0xFF0000FF, none); }},
        {"merge", 1, [](TStackRig& r) { return MergeActiveLayerDown(r.doc, r.undo); }},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        TStackRig rig;
        rig.doc.SetActiveLayer(c.activeBefore);
        for (int i = 0; i < rig.doc.layers.count; ++i) rig.doc.GetLayer(i)->UpdateHistogram();
        ASSERT_EQ(c.run(rig), TLayerResult::kDone);
        EXPECT_TRUE(rig.doc.GetActiveLayer()->IsChanged());
    }
}

TEST(LayerStack, AddedAndCopiedLayersComeAboveTheActiveOneAndBecomeActive)
{
    TStackRig rig;
    ASSERT_EQ(CopyActiveLayer(rig.doc, rig.undo), TLayerResult::kDone);
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), 2);
    EXPECT_NE(rig.doc.GetLayer(2)->prop.name, "B");  // a new layer's name
    EXPECT_EQ(rig.doc.GetLayer(2)->image32.GetPixel(1, 1), 0x80FF0000u);
    rig.doc.SetActiveLayer(4);  // the vector layer
    ASSERT_EQ(RasterizeActiveLayer(rig.doc, rig.undo), TLayerResult::kDone);
    EXPECT_EQ(rig.doc.GetLayer(4)->kind, kLayerVector);
    EXPECT_EQ(rig.doc.GetLayer(5)->kind, kLayer32);
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), 5);
}

TEST(LayerStack, DeletingMakesTheLayerAboveActiveOrTheNewTopOne)
{
    TStackRig middle;
    ASSERT_EQ(DeleteActiveLayer(middle.doc, middle.undo), TLayerResult::kDone);
    EXPECT_EQ(middle.Names(), "A,C,D");
    EXPECT_EQ(middle.doc.GetActiveLayer()->prop.name, "C");

    TStackRig top;
    top.doc.SetActiveLayer(3);
    ASSERT_EQ(DeleteActiveLayer(top.doc, top.undo), TLayerResult::kDone);
    EXPECT_EQ(top.Names(), "A,B,C");
    EXPECT_EQ(top.doc.GetActiveLayer()->prop.name, "C");

    CMangaEngine single;
    CMangaUndo undo;
    ASSERT_TRUE(single.InitDocument(10, 10, kLayer32));
    EXPECT_EQ(DeleteActiveLayer(single, undo), TLayerResult::kUnchanged);
    EXPECT_EQ(single.layers.count, 1);
}

// The vector layer's object counter goes with every copy of the layer: the
// copied layer and the layer given back by undo name their next object on
// from the names they hold, not "1 ..." again.
TEST(LayerStack, CopiesOfAVectorLayerKeepItsObjectCounter)
{
    const std::function<void(TStackRig&)> paths[] = {
        [](TStackRig& r) { ASSERT_EQ(CopyActiveLayer(r.doc, r.undo), TLayerResult::kDone); },
        [](TStackRig& r) {
            ASSERT_EQ(DeleteActiveLayer(r.doc, r.undo), TLayerResult::kDone);
            r.undo.Execute(kDirectionUndo, r.doc);
        },
        [](TStackRig& r) {
            CMangaLayer* layer = r.doc.GetActiveLayer();
            auto before = ChangeWholeDocument(r.doc, TProgressProc(), [&] { return ++layer->vectorCount > 0; });
            ASSERT_TRUE(before);
            r.undo.PushDocument(std::move(before), "Canvas");
            r.undo.Execute(kDirectionUndo, r.doc);
            r.undo.Execute(kDirectionRedo, r.doc);
            r.undo.Execute(kDirectionUndo, r.doc);
        },
    };
    for (size_t i = 0; i < std::size(paths); ++i) {
        SCOPED_TRACE(i);
        TStackRig rig;
        rig.doc.SetActiveLayer(3);
        rig.doc.GetActiveLayer()->vectorCount = 2;
        paths[i](rig);
        ASSERT_EQ(rig.doc.GetActiveLayer()->kind, kLayerVector);
        EXPECT_EQ(rig.doc.GetActiveLayer()->vectorCount, 2);
    }
}

// At 64 layers nothing is added, copied or rasterized, and no step recorded.
TEST(LayerStack, AFullDocumentTakesNoFurtherLayer)
{
    TStackRig rig;
    rig.doc.SetActiveLayer(3);
    while (rig.doc.layers.count < kMaxLayers) ASSERT_EQ(AddLayer(rig.doc, rig.undo, kLayer1), TLayerResult::kDone);
    rig.doc.SetActiveLayer(3);
    rig.undo.Clear();
    const TDocSnapshot before = Snapshot(rig.doc);
    EXPECT_EQ(AddLayer(rig.doc, rig.undo, kLayer32), TLayerResult::kFull);
    EXPECT_EQ(CopyActiveLayer(rig.doc, rig.undo), TLayerResult::kFull);
    EXPECT_EQ(RasterizeActiveLayer(rig.doc, rig.undo), TLayerResult::kFull);
    ExpectSameDocument(Snapshot(rig.doc), before);
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), 3);
    EXPECT_FALSE(rig.undo.CanUndo());
}

// Without memory each command that needs some leaves the stack, the active
// layer and the history as they were.
TEST(LayerStack, CommandsWithoutMemoryChangeNothing)
{
    const TProgressProc none;
    const TCommandCase cases[] = {
        {"add", 1, [](TStackRig& r) { return AddLayer(r.doc, r.undo, kLayer32); }},
        {"copy", 1, [](TStackRig& r) { return CopyActiveLayer(r.doc, r.undo); }},
        {"rasterize", 3, [](TStackRig& r) { return RasterizeActiveLayer(r.doc, r.undo); }},
        {"delete", 1, [](TStackRig& r) { return DeleteActiveLayer(r.doc, r.undo); }},
        {"merge", 1, [](TStackRig& r) { return MergeActiveLayerDown(r.doc, r.undo); }},
        {"convert", 1, [&](TStackRig& r) { return ConvertActiveLayer(r.doc, r.undo, kLayer8, none); }},
        {"opaque", 1, [&](TStackRig& r) { return MakeActiveLayerOpaque(r.doc, r.undo, none); }},
        {"resize", 1, [&](TStackRig& r) { return ResizeActiveLayer(r.doc, r.undo, 300, 200, none); }},
    };
    // Memory runs out at every allocation in turn, until the command has
    // all it needs: till then it changes nothing and records nothing.
    constexpr int kMostAllocations = 400;
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        for (int allowed = 0; allowed < kMostAllocations; ++allowed) {
            SCOPED_TRACE(allowed);
            TStackRig rig;
            rig.doc.SetActiveLayer(c.activeBefore);
            const TDocSnapshot before = Snapshot(rig.doc);
            TLayerResult result;
            {
                CFailingAllocation noMemory(allowed);
                result = c.run(rig);
            }
            if (allowed > 0 && result == TLayerResult::kDone) break;
            ASSERT_EQ(result, TLayerResult::kNoMemory);
            ExpectSameDocument(Snapshot(rig.doc), before);
            EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), c.activeBefore);
            EXPECT_FALSE(rig.undo.CanUndo());
        }
    }
}

// The whole-layer colour changes and the rasterizing of a vector layer,
// short of memory for a tile part way or for the large blocks only, leave
// the document as it was and record nothing; once they go through, the
// layer is the one made with memory to spare.
TEST(LayerStack, OpaqueLineAndRasterizeShortOfMemoryLeaveTheLayerWhole)
{
    const TProgressProc none;
    const struct {
        int active;
        std::function<TLayerResult(CMangaEngine&, CMangaUndo&)> run;
    } cases[] = {
        {0, [&](CMangaEngine& d, CMangaUndo& u) { return MakeActiveLayerOpaque(d, u, none); }},
        {0, [&](CMangaEngine& d, CMangaUndo& u) { return ActiveLayerToLine(d, u, 0xFF0000FF, none); }},
        {1, [&](CMangaEngine& d, CMangaUndo& u) { return RasterizeActiveLayer(d, u); }},
    };
    for (const auto& c : cases) {
        const auto& run = c.run;
        // Tiles made as the change goes: a page of several, one of them
        // inked, and above it a vector layer with a shape across all of them.
        auto make = [&c](CMangaEngine& doc) {
            EXPECT_TRUE(doc.InitDocument(300, 260, kLayer32));
            doc.GetLayer(0)->image32.SetPixel(150, 130, 0x80FF0000);
            int32_t index = 0;
            CMangaLayer* vector = doc.AddLayerVector(&index);
            CMangaVector* shape = doc.AddVectorObject(vector, 0);
            shape->prop.kind = kVectorPolygon;
            shape->vertices = {{10, 10}, {290, 10}, {290, 250}, {10, 250}};
            doc.SetActiveLayer(c.active);
        };
        CMangaEngine spare;
        CMangaUndo spareUndo;
        make(spare);
        ASSERT_EQ(run(spare, spareUndo), TLayerResult::kDone);
        const TDocSnapshot done = Snapshot(spare);
        if (c.active == 1) ASSERT_NE(spare.GetActiveLayer()->image32.GetPixel(280, 240), 0u);
        bool sawShort = false;
        // First (-1) only what is larger than a tile fails.
        for (int allowed = -1; allowed < 400; ++allowed) {
            SCOPED_TRACE(allowed);
            CMangaEngine doc;
            CMangaUndo undo;
            make(doc);
            const TDocSnapshot before = Snapshot(doc);
            TLayerResult result;
            {
                CFailingAllocation noMemory(std::max(allowed, 0), allowed < 0 ? CImageTile32::kTileBytes + 1 : 0);
                result = run(doc, undo);
            }
            if (result == TLayerResult::kDone) {
                ExpectSameDocument(Snapshot(doc), done);
                if (allowed < 0) continue;
                break;
            }
            sawShort = sawShort || allowed >= 0;
            ASSERT_EQ(result, TLayerResult::kNoMemory);
            ExpectSameDocument(Snapshot(doc), before);
            EXPECT_FALSE(undo.CanUndo());
        }
        EXPECT_TRUE(sawShort);
    }
}

TEST(LayerStack, ResizeAsksOnlyWhenTheAreaPassesTheCanvas)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(1000, 1000, kLayer32));
    EXPECT_TRUE(LayerResizeEnlarges(doc, 1200, 1200));
    EXPECT_TRUE(LayerResizeEnlarges(doc, 800, 1300));  // one side smaller, the area larger
    EXPECT_FALSE(LayerResizeEnlarges(doc, 900, 900));
    EXPECT_FALSE(LayerResizeEnlarges(doc, 1000, 1000));

    CMangaUndo undo;
    EXPECT_EQ(ResizeActiveLayer(doc, undo, 1000, 1000, TProgressProc()), TLayerResult::kUnchanged);
    EXPECT_FALSE(undo.CanUndo());
}

// A stretched layer keeps at least the size it had, the stretched picture at
// its top-left: a layer made smaller than the canvas would lose every
// stroke laid beyond it afterwards.
TEST(LayerStack, ResizeKeepsAtLeastTheLayerSizeWithThePictureAtItsTopLeft)
{
    const struct {
        int32_t w, h;
        int expectW, expectH;
    } cases[] = {{50, 40, 100, 80}, {150, 120, 150, 120}, {50, 160, 100, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << 'x' << c.h);
        TStackRig rig;
        CImageTile32& image = rig.doc.GetActiveLayer()->image32;
        for (int y = 40; y < 60; ++y)
            for (int x = 40; x < 60; ++x) image.SetPixel(x, y, 0xFF000000);
        ASSERT_EQ(ResizeActiveLayer(rig.doc, rig.undo, c.w, c.h, TProgressProc()), TLayerResult::kDone);
        EXPECT_EQ(image.width, c.expectW);
        EXPECT_EQ(image.height, c.expectH);
        // The block's middle, stretched by the same factors.
        EXPECT_EQ(image.GetPixel(50 * c.w / 100, 50 * c.h / 80), 0xFF000000u);
        image.SetPixel(95, 75, 0xFF00FF00);  // a stroke near the canvas's far corner stays
        EXPECT_EQ(image.GetPixel(95, 75), 0xFF00FF00u);
    }
}

// Stretching a vector layer other ways across than down gives its objects
// list thumbnails of their stretched shape: a wide rectangle made tall
// shows tall.
TEST(LayerStack, ResizeOfAVectorLayerGivesItsObjectsThumbnailsOfTheirNewShape)
{
    TStackRig rig;
    rig.doc.SetActiveLayer(3);
    CMangaLayer* vec = rig.doc.GetActiveLayer();
    CMangaVector* rect = rig.doc.AddVectorObject(vec, 0);
    rect->SetRect(10, 10, 60, 20);
    rect->PrepareThumbnail();
    rect->UpdateThumbnail();
    ASSERT_GT(rect->thumb32.width, rect->thumb32.height);
    ASSERT_EQ(ResizeActiveLayer(rig.doc, rig.undo, 25, 320, TProgressProc()), TLayerResult::kDone);
    const CMangaVector& stretched = *rig.doc.GetActiveLayer()->objects.Get(0);
    EXPECT_LT(stretched.thumb32.width, stretched.thumb32.height);
}

// A stretch that leaves a tone layer's corner off the tile grid puts it on
// the grid, where the document reader would, and draws the dots from there:
// else they would move when the document is opened again.
TEST(LayerStack, ResizeLeavesAToneLayerOnTheTileGridWithItsDotsDrawnThere)
{
    TStackRig rig;
    rig.doc.SetActiveLayer(2);
    CMangaLayer* tone = rig.doc.GetActiveLayer();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) tone->image8.SetPixel(x, y, 140);
    tone->SetHalftone(kHalftoneCircle, 30);
    ASSERT_TRUE(tone->MoveAndTrim(-40, -40));  // offset -128
    const int w = tone->GetWidth() * 5 / 4, h = tone->GetHeight() * 5 / 4;  // offset -160 when scaled
    ASSERT_EQ(ResizeActiveLayer(rig.doc, rig.undo, w, h, TProgressProc()), TLayerResult::kDone);
    tone = rig.doc.GetActiveLayer();
    EXPECT_EQ(tone->prop.ofsx % 128, 0);
    EXPECT_EQ(tone->prop.ofsy % 128, 0);
    std::vector<uint8_t> dots;
    for (int y = 0; y < tone->image1.height; ++y)
        for (int x = 0; x < tone->image1.width; ++x) dots.push_back(tone->image1.GetPixel(x, y));
    tone->UpdateHalftone();
    size_t i = 0, moved = 0;
    for (int y = 0; y < tone->image1.height; ++y)
        for (int x = 0; x < tone->image1.width; ++x) moved += dots[i++] != tone->image1.GetPixel(x, y);
    EXPECT_EQ(moved, 0u);
    EXPECT_GT(std::count_if(dots.begin(), dots.end(), [](uint8_t d) { return d != 0; }), 0);
}

TEST(LayerStack, ResizeSidesAreRoundedAndClamped)
{
    const struct {
        double value;
        int32_t side;
    } cases[] = {{99.5, 100}, {99.49, 99}, {0.2, 1}, {-5, 1}, {40000, 32760}, {32760.4, 32760}, {1e10, 32760}};
    for (const auto& c : cases) EXPECT_EQ(LayerResizeSide(c.value), c.side) << c.value;
}

}  // namespace
}  // namespace vorn
