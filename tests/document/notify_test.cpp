/*
 * Tests how a direct write to a layer, selection or vector object reaches the data derived from it
 * once the matching notification is sent. A test writes pixels or object properties straight into
 * the document, sends the notification, then reads mip levels, thumbnails, the pre-edit copy, or
 * the document's dirty rectangle and modified flag. Since dirty and modified keep their values
 * between calls, tests reset them before a notification whose own effect they measure. Rectangle
 * changes are expected to show at once, while a whole-layer change leaves work for
 * EnsureThumbnail, EnsureLevels and CatchUpPreEdit.
 */
#include "document/notify.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "document/manga_engine.h"
#include "recording_client.h"

namespace vorn {
namespace {

TEST(Notify, LayerRectRefreshesCachesPreEditAndDirty)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(300, 300, kLayer8));
    CMangaLayer* active = doc.GetActiveLayer();
    CMangaLayer* other = doc.AddLayer8(nullptr);
    other->prop.ofsx = 5;
    other->prop.ofsy = 7;
    // The checks need the first layer active and the second notified, whatever adding a layer does
    // to the active index.
    doc.SetActiveLayer(0);
    active->image8.SetPixel(2, 2, 90);  // an edit of the active layer not yet in its pre-edit copy
    other->image8.SetPixel(1, 1, 255);
    other->SetHalftone(kHalftoneCircle, 60);
    doc.dirty = NRECT();
    doc.modified = false;

    NotifyLayerRectChanged(&doc, other, 0, 0, 10, 10);
    // The rectangle is given in layer pixels and marked in document pixels: (0, 0) plus the offset
    // (5, 7).
    EXPECT_EQ(doc.dirty, NRECT(5, 7, 10, 10));
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(other->IsChanged());
    // One pixel of 255 among the four that level 1 averages gives 255 / 4, cut to 63. Nothing here
    // calls EnsureLevels or EnsureThumbnail, so the notification itself must have refreshed both.
    EXPECT_EQ(other->mipmap8.levels[1]->GetPixel(0, 0), 63);
    EXPECT_EQ(other->image1.GetPixel(1, 1), 1);       // halftone rendered there
    EXPECT_GT(other->thumbnail8.GetPixel(0, 0), 0);
    // Pixel (2, 2) lies outside the dirty rectangle, which starts at (5, 7), but inside the 10 x
    // 10 rectangle passed in.
    EXPECT_EQ(doc.preEdit8.GetPixel(2, 2), 90);       // the active layer's copy follows
}

// A layer a damaged document put at the far end of the 32-bit range marks
// the dirty rectangle as far out as it reaches, without running past it.
TEST(Notify, LayerRectOfALayerAtTheIntegerLimit)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(8, 8, kLayer8));
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->prop.ofsx = INT32_MAX;
    doc.dirty = NRECT();
    NotifyLayerRectChanged(&doc, layer, 4, 0, 4, 4);
    // A wrapped sum of INT32_MAX and 4 would be negative, so a positive x shows that the addition
    // was limited.
    EXPECT_GT(doc.dirty.x, 0);
}

TEST(Notify, WholeLayerAndClearedLayer)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(200, 100, kLayer32));
    CMangaLayer* layer = doc.GetActiveLayer();
    // The thumbnail of a 200 x 100 layer is 50 x 25, so one of its pixels covers 4 x 4 layer
    // pixels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) layer->image32.SetPixel(x, y, 0xFF000000);  // one thumbnail pixel
    doc.dirty = NRECT();
    NotifyLayerChanged(&doc, layer);
    EXPECT_EQ(doc.dirty, NRECT(0, 0, 200, 100));
    // The copy of the whole layer waits to be caught up.
    EXPECT_TRUE(doc.IsPreEditDue());
    // Until CatchUpPreEdit runs, the copy still holds the old, empty pixels, so a reader must
    // catch up first.
    EXPECT_EQ(doc.preEdit32.GetPixel(0, 0), 0u);
    EXPECT_TRUE(doc.CatchUpPreEdit());
    EXPECT_FALSE(doc.IsPreEditDue());
    EXPECT_EQ(doc.preEdit32.GetPixel(0, 0), 0xFF000000u);
    layer->EnsureThumbnail();
    // No EnsureLevels call comes before this: asking for the thumbnail also built the levels.
    EXPECT_NE(layer->mipmap32.levels[1]->CountTiles(), 0);
    EXPECT_EQ(AlphaOf(layer->thumbnail32.GetPixel(0, 0)), 255);
    EXPECT_TRUE(layer->IsChanged());

    layer->image32.FreeAllTiles();
    layer->MarkChanged();
    doc.modified = false;
    // The caller empties the image first. The levels, thumbnail and pre-edit copy must then be
    // empty right away, with no Ensure or catch-up call in between.
    NotifyLayerCleared(&doc, layer);
    EXPECT_EQ(layer->mipmap32.levels[1]->CountTiles(), 0);
    EXPECT_EQ(layer->thumbnail32.GetPixel(0, 0), 0u);
    EXPECT_EQ(doc.preEdit32.CountTiles(), 0);
    EXPECT_TRUE(doc.modified);
}

// A whole-layer change of another layer (an undone move of it, say) leaves
// the active layer's reduced levels whole, which a view zoomed out draws.
TEST(Notify, AnotherLayersWholeChangeKeepsTheActiveLayersLevels)
{
    const struct {
        uint8_t kind;
        uint32_t ink;      // written into the active layer's top-left 2 x 2 pixels
        // The four inked pixels are equal, so their average is the ink itself; for a 1-bit layer a
        // set bit counts as full coverage, 255.
        uint32_t reduced;  // what level 1 holds for them
    } kinds[] = {{kLayer32, 0xFF102030u, 0xFF102030u}, {kLayer8, 200, 200}, {kLayer1, 1, 255}};
    for (const auto& k : kinds) {
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(256, 256, k.kind));
        CMangaLayer* active = doc.GetActiveLayer();
        CMangaLayer* other = doc.AddLayer32(nullptr);
        doc.SetActiveLayer(0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                if (k.kind == kLayer32) active->image32.SetPixel(x, y, k.ink);
                if (k.kind == kLayer8) active->image8.SetPixel(x, y, static_cast<uint8_t>(k.ink));
                if (k.kind == kLayer1) active->image1.SetPixel(x, y, static_cast<uint8_t>(k.ink));
            }
        NotifyLayerRectChanged(&doc, active, 0, 0, 2, 2);
        active->EnsureLevels();
        const auto level1 = [&] {
            return k.kind == kLayer32  ? active->mipmap32.levels[1]->GetPixel(0, 0)
                   : k.kind == kLayer8 ? active->mipmap8.levels[1]->GetPixel(0, 0)
                                       : active->mipmap1.levels[1]->GetPixel(0, 0);
        };
        ASSERT_EQ(level1(), k.reduced) << int(k.kind);

        NotifyLayerChanged(&doc, other);
        // Levels merely marked stale are rebuilt here from the unchanged image, so the check
        // catches levels that were emptied without being marked.
        active->EnsureLevels();
        EXPECT_EQ(level1(), k.reduced) << int(k.kind);
    }
}

TEST(Notify, SelectionsMarkModifiedButNotDirty)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(256, 256, kLayer32));
    CMangaSelect* s = doc.GetActiveSelection();
    doc.dirty = NRECT();
    s->mask.SetPixel(3, 3, 255);

    doc.modified = false;
    NotifySelectionRectChanged(&doc, s, 0, 0, 10, 10);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(s->IsChanged());
    // Mask pixel (3, 3) falls in level-1 pixel (1, 1), where 255 averaged with three zeros gives
    // 63.
    EXPECT_EQ(s->mipmap.levels[1]->GetPixel(1, 1), 63);

    s->mask.FreeAllTiles();
    s->mask.SetPixel(200, 200, 255);
    doc.modified = false;
    // The rectangle covers only the new pixel's tile, yet the levels of the old pixel at (3, 3),
    // outside it, must go too.
    doc.NotifySelectionChanged(s, 128, 128, 128, 128);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(s->mipmap.levels[1]->GetPixel(1, 1), 0);  // the old selection's levels are gone
    EXPECT_EQ(s->mipmap.levels[1]->GetPixel(100, 100), 63);

    doc.modified = false;
    NotifySelectionFilled(&doc, s);
    EXPECT_TRUE(doc.modified);
    // The mask still holds just the pixel at (200, 200), and reducing it would leave 0 here, since
    // this pixel stands for mask pixels 0 to 127. The 255 shows that the levels are filled
    // directly, without reading the mask.
    EXPECT_EQ(s->mipmap.levels[7]->GetPixel(0, 0), 255);
    doc.modified = false;
    NotifySelectionCleared(&doc, s);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(s->mipmap.levels[1]->CountTiles(), 0);
    // The dirty rectangle was reset once, at the start, so this covers all four notifications
    // above.
    EXPECT_TRUE(doc.dirty.IsEmpty());
}

TEST(Notify, VectorLayersGoToTheDocumentsViews)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(400, 400, kLayer32));
    CMangaLayer* layer = doc.AddLayerVector(nullptr);
    doc.SetThumbnailSize(100, 100);
    CMangaVector* rect = doc.AddVectorObject(layer, 0);
    rect->prop.kind = kVectorRect;
    rect->box.Set(0, 0, 100, 50);
    // Attached after the setup, so the list holds only the renders that the notifications below
    // ask for.
    CRecordingClient view(doc);

    doc.modified = false;
    NotifyVectorObjectAdded(&doc, layer, rect);
    EXPECT_EQ(view.vectorRenders, std::vector<int>{1});
    // The object's thumbnail keeps the 2:1 shape of its 100 x 50 box, at a scale of 0.4.
    EXPECT_EQ(rect->thumb32.width, 40);
    EXPECT_EQ(rect->thumb32.height, 20);
    EXPECT_EQ(layer->vectorImage.GetPixel(1, 1), 0u);  // the preview is the caller's to draw
    EXPECT_TRUE(layer->IsChanged());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.dirty, NRECT(0, 0, 400, 400));

    // Unlike the notification of an added object, this one also redraws the layer's preview, so
    // the rectangle's pixel turns opaque black.
    NotifyVectorLayerChanged(&doc, layer, nullptr);
    EXPECT_EQ(view.vectorRenders, (std::vector<int>{1, 1}));
    EXPECT_EQ(layer->vectorImage.GetPixel(1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace vorn
