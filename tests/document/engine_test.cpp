/*
 * Exercises CMangaEngine as a whole: setting up a document blank or from images, adding,
 * duplicating and activating layers, copying a document, and the queries that run over its layers.
 * Tests build their own documents, change them through the engine or directly through layer
 * pointers, then read the public fields back. Several checks guard state that must move together:
 * the layer list with its flags, the active layer with the preEdit image and histogram, and layers
 * and selections with their owner pointers. CFailingAllocation makes allocations fail only within
 * its scope, so the same document can be used again afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/layer_caption.h"
#include "document/manga_engine.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

TEST(DocumentCore, DefaultsClampAndCopy)
{
    CMangaEngine doc;
    EXPECT_EQ(doc.GetFilePath(), "Untitled");
    EXPECT_EQ(doc.width, 10);
    EXPECT_EQ(doc.height, 10);
    EXPECT_EQ(doc.dpi, 600);
    EXPECT_EQ(doc.renderScale, 0.25);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.GetMemorySize(), 0);

    // The allowed range is 1 to 32760 on both axes, and a value outside it moves to the nearer
    // end.
    struct Case { int in, out; } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {32760, 32760}, {40000, 32760}};
    for (const Case& c : cases) {
        int w = c.in, h = c.in;
        ClampCanvasSize(w, h);
        EXPECT_EQ(w, c.out);
        EXPECT_EQ(h, c.out);
    }

    CMangaEngine source;
    source.createTime = 1234;
    source.revision = 7;
    source.layerSerial = 9;
    source.dpi = 350;
    source.modified = true;
    source.SetFilePath("a/b.kep");
    doc.CopyProperties(source);
    // The creation time and revision belong to the individual document and stay at 0, while the
    // layer serial, resolution, modified flag and path come across.
    EXPECT_EQ(doc.createTime, 0);
    EXPECT_EQ(doc.revision, 0);
    EXPECT_EQ(doc.layerSerial, 9);
    EXPECT_EQ(doc.dpi, 350);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.GetFilePath(), "a/b.kep");
}

TEST(DocumentEngine, InitDocumentMakesOneActiveLayerAndOneSelection)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(100, 80, kLayer32));
    ASSERT_EQ(doc.layers.count, 1);
    CMangaLayer* layer = doc.GetActiveLayer();
    EXPECT_EQ(layer->kind, kLayer32);
    EXPECT_EQ(layer->image32.width, 100);
    EXPECT_EQ(layer->image32.height, 80);
    EXPECT_EQ(layer->prop.name, "Layer1");
    EXPECT_EQ(layer->owner, &doc);
    EXPECT_EQ(doc.layerSerial, 1);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 0);
    EXPECT_TRUE(doc.layers.IsSelected(0));
    ASSERT_EQ(doc.selections.count, 1);
    EXPECT_EQ(doc.GetActiveSelection()->mask.width, 100);
    EXPECT_EQ(doc.GetActiveSelection()->mask.height, 80);
    EXPECT_EQ(doc.GetActiveSelection()->owner, &doc);
    EXPECT_EQ(doc.preEdit32.width, 100);
    EXPECT_EQ(doc.coverageMask.height, 80);

    // The installed function supplies the text in front of the serial, so the second layer becomes
    // caption plus 2. It is installed without naming a document, hence the null at the end, which
    // keeps it from reaching later tests.
    InstallLayerCaption([] { return "レイヤー"; });
    EXPECT_NE(doc.AddLayer8(nullptr), nullptr);
    EXPECT_EQ(doc.GetActiveLayer()->prop.name, "レイヤー2");
    InstallLayerCaption(nullptr);
}

// Without memory for the images of the new size the set-up says so, and
// the document stays usable: the images it could not make are empty.
TEST(DocumentEngine, SetUpReportsImagesItCannotAllocate)
{
    CMangaEngine doc;
    CImageTile8 picture;
    EXPECT_TRUE(picture.Resize(300, 200));
    picture.SetPixel(7, 7, 200);
    {
        CFailingAllocation exhausted;
        EXPECT_FALSE(doc.InitDocument(300, 200, kLayer32));
        EXPECT_EQ(doc.GetActiveLayer()->image32.width, 0);
        // The picture is passed as an lvalue and therefore copied, which leaves it intact for the
        // retry after the scope ends. Reading a pixel of the image that could not be made gives 0.
        EXPECT_FALSE(doc.InitFromTiles8(picture));
        EXPECT_EQ(doc.GetActiveLayer()->image8.GetPixel(7, 7), 0);
    }
    EXPECT_TRUE(doc.InitFromTiles8(picture));
    EXPECT_EQ(doc.GetActiveLayer()->image8.GetPixel(7, 7), 200);
    EXPECT_TRUE(doc.InitDocument(300, 200, kLayer32));
    EXPECT_EQ(doc.GetActiveLayer()->image32.width, 300);
}

// A layer that cannot be made is taken back: the add answers null and the
// list, its selection and the active layer are as they were.
TEST(DocumentEngine, AddingALayerWithoutMemoryLeavesTheListAsItWas)
{
    const std::pair<const char*, std::function<CMangaLayer*(CMangaEngine&, int32_t*)>> adds[] = {
        {"32-bit", [](CMangaEngine& d, int32_t* i) { return d.AddLayer32(i); }},
        {"1-bit", [](CMangaEngine& d, int32_t* i) { return d.AddLayer1(i); }},
        {"duplicate", [](CMangaEngine& d, int32_t* i) { return d.DuplicateLayer(i); }},
    };
    for (const auto& [name, add] : adds) {
        SCOPED_TRACE(name);
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(300, 200, kLayer8));
        ASSERT_NE(doc.AddLayer8(nullptr), nullptr);
        // Activating the first of two layers makes a stray change visible: an add that failed
        // halfway could otherwise leave the current index, the selection or the flag list pointing
        // at a layer that no longer exists.
        doc.SetActiveLayer(0);
        int32_t index = -1;
        CMangaLayer* layer = nullptr;
        {
            CFailingAllocation exhausted;
            layer = add(doc, &index);
        }
        EXPECT_EQ(layer, nullptr);
        EXPECT_EQ(doc.layers.count, 2);
        EXPECT_EQ(doc.layers.flags.count, 2);
        EXPECT_EQ(doc.layers.GetCurrentIndex(), 0);
        EXPECT_EQ(doc.layers.CountSelected(), 1);
        EXPECT_EQ(doc.GetLayer(1)->kind, kLayer8);
    }
}

TEST(DocumentEngine, ResetClampsAndKeepsTheSerial)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(50, 50, kLayer8));
    EXPECT_NE(doc.AddLayer32(nullptr), nullptr);
    EXPECT_NE(doc.AddLayer1(nullptr), nullptr);
    // Both ends of the clamp in one call: 0 becomes 1 and 50000 becomes 32760. The layers go, but
    // one selection of the new size remains, so the active selection can still be used.
    EXPECT_TRUE(doc.Reset(0, 50000));
    EXPECT_EQ(doc.layers.count, 0);
    EXPECT_EQ(doc.layers.flags.count, 0);
    EXPECT_EQ(doc.selections.count, 1);
    EXPECT_EQ(doc.width, 1);
    EXPECT_EQ(doc.height, 32760);
    EXPECT_EQ(doc.GetActiveSelection()->mask.height, 32760);
    EXPECT_EQ(doc.rowCount, 32760);
    // InitDocument and the two adds used serials 1 to 3. Reset does not start over, so the next
    // layer gets 4 although its index is 0.
    EXPECT_EQ(doc.layerSerial, 3);
    // There is no layer at this point, yet the call still answers, with the same 1 as the clamped
    // document width.
    EXPECT_EQ(doc.GetActiveLayerWidth(), 1);
    int32_t index = -1;
    EXPECT_EQ(doc.AddLayer32(&index)->serial, 4);
    EXPECT_EQ(index, 0);
}

TEST(DocumentEngine, DocumentsMadeFromImages)
{
    CImage32 picture(300, 200);
    picture.Fill(0);
    picture.SetPixel(299, 199, 0xFF102030);
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitFromImage32(picture));
    CMangaLayer* layer = doc.GetActiveLayer();
    EXPECT_EQ(doc.width, 300);
    EXPECT_EQ(layer->kind, kLayer32);
    EXPECT_EQ(layer->image32.GetPixel(299, 199), 0xFF102030u);
    EXPECT_EQ(layer->image32.CountTiles(), 1);  // empty areas stay without tiles
    // The lowest byte of 0xFF102030 is blue, 0x30, so the single drawn pixel lands in that bin.
    EXPECT_EQ(layer->histogramB[0x30], 1u);
    EXPECT_EQ(doc.preEdit32.GetPixel(299, 199), 0xFF102030u);

    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(40, 30));
    bits.SetPixel(5, 6, 1);
    EXPECT_TRUE(doc.InitFromTiles1(bits));
    EXPECT_EQ(doc.layers.count, 1);
    EXPECT_EQ(doc.GetActiveLayer()->kind, kLayer1);
    EXPECT_EQ(doc.GetActiveLayer()->image1.GetPixel(5, 6), 1);
    // The thumbnail is fitted to a width of 50, enlarging small pictures too; the height follows
    // as 30 * 50 / 40 = 37.5, cut to 37.
    EXPECT_EQ(doc.GetActiveLayer()->thumbnail8.width, 50);
    EXPECT_EQ(doc.GetActiveLayer()->thumbnail8.height, 37);
}

// An opened picture handed over whole becomes the layer's image as it
// stands: its tiles are taken, not copied.
TEST(DocumentEngine, ADocumentMadeFromTilesItTakesKeepsThoseTiles)
{
    CImageTile32 picture;
    ASSERT_TRUE(picture.Resize(300, 200));
    picture.SetPixel(299, 199, 0xFF102030);
    // Tiles are 128 pixels wide and high, so pixel (299, 199) lies in tile column 2, row 1. Its
    // address is kept to prove later that the very same tile moved into the layer.
    const void* tile = picture.GetTileChecked(2, 1);
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitFromTiles32(std::move(picture)));
    EXPECT_EQ(picture.CountTiles(), 0);
    CMangaLayer* layer = doc.GetActiveLayer();
    EXPECT_EQ(layer->kind, kLayer32);
    EXPECT_EQ(layer->image32.GetTileChecked(2, 1), tile);
    EXPECT_EQ(layer->image32.GetPixel(299, 199), 0xFF102030u);
    EXPECT_EQ(doc.preEdit32.GetPixel(299, 199), 0xFF102030u);
    EXPECT_EQ(layer->histogramB[0x30], 1u);

    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(40, 30));
    grey.SetPixel(5, 6, 99);
    ASSERT_TRUE(doc.InitFromTiles8(std::move(grey)));
    EXPECT_EQ(doc.width, 40);
    EXPECT_EQ(doc.GetActiveLayer()->image8.GetPixel(5, 6), 99);
    EXPECT_EQ(doc.GetActiveLayer()->thumbnail8.width, 50);
}

TEST(DocumentEngine, ThumbnailScaleFollowsTheWidth)
{
    // The scale halves as long as the reduced width still covers the thumbnail's 200 pixels. For
    // 3000, 1/8 gives 375 but 1/16 would give 187, so it stops at 1/8; 6400 at 1/32 gives exactly
    // 200, which is enough. A canvas narrower than the thumbnail stays at 1.
    struct Case { int canvas; double scale; } cases[] = {
        {3000, 1.0 / 8}, {100, 1.0}, {10000, 1.0 / 32}, {6400, 1.0 / 32}};
    for (const Case& c : cases) {
        CMangaEngine doc;
        EXPECT_TRUE(doc.InitDocument(c.canvas, 500, kLayer32));
        EXPECT_NE(doc.AddLayerVector(nullptr), nullptr);
        doc.SetThumbnailSize(200, 150);
        EXPECT_EQ(doc.renderScale, c.scale) << c.canvas;
        EXPECT_EQ(doc.thumbnail->width, 200);
        EXPECT_EQ(doc.scaledRender->width, static_cast<int>(c.canvas * c.scale));
        // Vector layers are drawn at the reduced scale, so their image has to change size together
        // with the scaled render.
        EXPECT_EQ(doc.GetActiveLayer()->vectorImage.width, doc.scaledRender->width);
    }
}

TEST(DocumentEngine, AssignCopiesLayersAndSelectionsWithProgress)
{
    CMangaEngine source;
    EXPECT_TRUE(source.InitDocument(64, 64, kLayer32));
    for (int i = 0; i < 4; ++i) EXPECT_NE(source.AddLayer8(nullptr), nullptr);
    source.GetActiveLayer()->image8.SetPixel(3, 3, 77);
    source.SetActiveLayer(2);
    source.createTime = 99;

    std::vector<std::pair<int, int>> steps;
    TProgressProc progress = [&](TProgressInfo info) {
        steps.emplace_back(info.position, info.total);
        return true;
    };
    CMangaEngine copy;
    EXPECT_TRUE(copy.Assign(source, progress));
    // The total is five layers plus one selection. Positions count from 0, so the last report is 5
    // of 6 and the total itself is not reported.
    const std::vector<std::pair<int, int>> expected = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(copy.layers.count, 5);
    EXPECT_EQ(copy.layers.GetCurrentIndex(), 2);
    EXPECT_EQ(copy.GetLayer(4)->image8.GetPixel(3, 3), 77);
    // Owners must name the copy; a pointer carried over unchanged would lead back into the source
    // document.
    EXPECT_EQ(copy.GetLayer(4)->owner, &copy);
    EXPECT_EQ(copy.selections.count, 1);
    EXPECT_EQ(copy.GetActiveSelection()->owner, &copy);
    EXPECT_EQ(copy.createTime, 0);
}

TEST(DocumentEngine, ListCapacities)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(8, 8));
    // Reset already left one selection, so the loop starts at 1 to reach the limit exactly.
    for (int i = 1; i < kMaxSelections; ++i) ASSERT_NE(doc.AddSelection(nullptr), nullptr);
    int32_t index = -7;
    EXPECT_EQ(doc.AddSelection(&index), nullptr);
    // A refused add leaves the caller's index untouched, so only the null result tells that
    // nothing was added.
    EXPECT_EQ(index, -7);
    EXPECT_EQ(doc.selections.flags.count, kMaxSelections);

    for (int i = 0; i < kMaxLayers; ++i) ASSERT_NE(doc.AddLayer1(nullptr), nullptr);
    // A second layer is selected beforehand to show that an add refused at the limit still reduces
    // the selection to the active layer, unlike one that runs out of memory.
    doc.layers.SetSelected(5, true);
    EXPECT_EQ(doc.AddLayer32(&index), nullptr);
    EXPECT_EQ(doc.layers.count, kMaxLayers);
    EXPECT_EQ(doc.layers.flags.count, kMaxLayers);
    EXPECT_EQ(doc.layers.CountSelected(), 1);  // only the active layer stays selected
    EXPECT_EQ(doc.GetLayer(kMaxLayers), nullptr);
    EXPECT_EQ(doc.GetLayer(-1), nullptr);
}

TEST(DocumentEngine, ActiveLayerClampsAndFlushesThePendingHistogram)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(128, 128, kLayer8));
    EXPECT_NE(doc.AddLayer8(nullptr), nullptr);
    EXPECT_NE(doc.AddLayer8(nullptr), nullptr);
    // Indexes out of range are clamped rather than refused: 99 goes to the last of the three
    // layers and -5 to the first.
    doc.SetActiveLayer(99);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 2);
    doc.SetActiveLayer(-5);
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 0);

    CMangaLayer* layer = doc.GetActiveLayer();
    // Writing to the image directly does not update the histogram; MarkChanged records that it is
    // out of date until the layer is next activated.
    layer->image8.SetPixel(1, 1, 9);
    layer->MarkChanged();
    doc.SetActiveLayer(0);  // the same index flushes the layer's pending histogram
    EXPECT_FALSE(layer->IsChanged());
    EXPECT_EQ(layer->histogram[9], 1u);
    // Activation also refreshes the pre-edit image, so it shows the pixel written a moment ago.
    EXPECT_EQ(doc.preEdit8.GetPixel(1, 1), 9);
}

TEST(DocumentEngine, MemoryEstimateCountsTiles)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 300, kLayer32));
    const int64_t before = doc.GetMemorySize();
    // At the default scale of 0.25 the render is 75 by 75 with 4 bytes a pixel. The blank layer
    // and mask have no tiles yet and add nothing.
    EXPECT_EQ(before, 75 * 4 * 75);  // the scaled render
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->image32.SetPixel(0, 0, 0xFF000000);
    EXPECT_EQ(doc.GetMemorySize() - before, layer->GetMemorySize());
    // One pixel costs a whole tile: 128 * 128 * 4 bytes.
    EXPECT_EQ(layer->GetMemorySize(), 65536);
    doc.GetActiveSelection()->mask.Fill(255);
    // Three tiles are needed to span 300 pixels, so the filled mask takes 3 * 3 tiles of 128 * 128
    // single bytes.
    EXPECT_EQ(doc.GetMemorySize() - before, 65536 + 9 * 16384);
}

TEST(DocumentEngine, QueriesOverTheLayers)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(16, 16, kLayer8));
    EXPECT_FALSE(doc.HasHalftoneLayer());
    EXPECT_FALSE(doc.HasColoredMonoLayer());
    EXPECT_EQ(doc.SuggestRasterDepth(), 8);

    CMangaLayer* ink = doc.GetActiveLayer();
    ink->prop.color = 0xFF0000FF;
    ink->prop.visible = false;
    // The colour query counts hidden layers as well, whereas the suggested depth looks only at
    // visible ones.
    EXPECT_TRUE(doc.HasColoredMonoLayer());
    EXPECT_EQ(doc.SuggestRasterDepth(), 8);  // hidden layers do not count
    ink->prop.visible = true;
    EXPECT_EQ(doc.SuggestRasterDepth(), 32);
    // Opaque white does not count as a colour, which brings the suggested depth back to 8 for the
    // vector checks below.
    ink->prop.color = 0xFFFFFFFF;

    ink->SetHalftone(kHalftoneCircle, 60);
    EXPECT_TRUE(doc.HasHalftoneLayer());

    CMangaLayer* vectors = doc.AddLayerVector(nullptr);
    CMangaVector* object = doc.AddVectorObject(vectors, 0);
    EXPECT_EQ(doc.SuggestRasterDepth(), 8);
    // A vector object leaves the depth at 8 until it is an image, which may need full colour.
    object->prop.kind = kVectorImage;
    EXPECT_EQ(doc.SuggestRasterDepth(), 32);
    object->prop.cutMark = true;
    doc.ClearObjectFlags();
    EXPECT_FALSE(object->prop.cutMark);
    EXPECT_EQ(doc.GetActiveVectors(), &vectors->objects);
    // The arguments are the layer index, then the object index within that layer; an object index
    // past the end gives null.
    EXPECT_EQ(doc.GetVectorObject(1, 0), object);
    EXPECT_EQ(doc.GetVectorObject(1, 1), nullptr);
}

}  // namespace
}  // namespace vorn
