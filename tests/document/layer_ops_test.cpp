/*
 * Exercises the layer operations of CMangaEngine: inserting, duplicating, combining and converting
 * layers, making them opaque, turning them to line art and adding vector objects. A test builds a
 * small document with Reset or InitDocument, writes a few pixels or objects straight into a layer,
 * runs one or more operations and reads back pixels, tile counts, names or selection. Conversions
 * change the layer in place, so a layer pointer taken beforehand is still used afterwards. Where
 * derived data such as reduced levels or halftone dots matters, it is built before the operation,
 * so that stale contents would show up. Two tests cut off memory for a limited scope and check the
 * layer once allocation works again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "document/manga_engine.h"
#include "foundation/engine_env.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// The language setting lives in the shared engine environment, so each test runs with language 1
// and TearDown puts the earlier value back. The generated names expected below hold for that
// setting.
class LayerOps : public ::testing::Test {
protected:
    void SetUp() override { GetEngineEnv().language = 1; }
    void TearDown() override { GetEngineEnv().language = savedLanguage_; }

    CMangaEngine doc;

private:
    // Read while the fixture is constructed, which happens before SetUp overwrites the language;
    // reading it any later would save the value 1 instead.
    uint8_t savedLanguage_ = GetEngineEnv().language;
};

TEST_F(LayerOps, InsertAboveTheActiveLayer)
{
    EXPECT_TRUE(doc.Reset(32, 32));
    int32_t index = -1;
    CMangaLayer* first = doc.AddLayer32(&index);
    EXPECT_EQ(index, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NE(doc.AddLayer32(nullptr), nullptr);
    CMangaLayer* formerThird = doc.GetLayer(3);
    // With layers 0 to 3 present and 2 active, the new layer must take index 3 and push the one
    // there to 4. The layers below keep their places.
    doc.SetActiveLayer(2);
    CMangaLayer* added = doc.AddLayer8(&index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(doc.GetLayer(3), added);
    EXPECT_EQ(doc.GetLayer(4), formerThird);
    EXPECT_EQ(doc.GetLayer(0), first);
    // The new layer becomes both the current one and the sole selection, so an operation that
    // follows works on it without another SetActiveLayer.
    EXPECT_EQ(doc.layers.GetCurrentIndex(), 3);
    EXPECT_EQ(doc.layers.CountSelected(), 1);
    EXPECT_TRUE(doc.layers.IsSelected(3));
    EXPECT_EQ(added->image8.width, 32);
    // Level 1 is half the size of the image, 32 / 2 = 16, and already has that size right after
    // the layer is added.
    EXPECT_EQ(added->mipmap8.levels[1]->width, 16);
    EXPECT_EQ(added->thumbnail8.width, 50);
}

// InitDocument uses up serial 1 for its own layer, so the first one added is Layer2.
// DuplicateLayer also draws a fresh serial and a name made from it: the copy of "inks" becomes
// Layer4, while opacity and pixels come from the source.
TEST_F(LayerOps, NamesFollowTheSerial)
{
    EXPECT_TRUE(doc.InitDocument(40, 40, kLayer32));
    EXPECT_EQ(doc.AddLayer8(nullptr)->prop.name, "Layer2");
    CMangaLayer* third = doc.AddLayer8(nullptr);
    EXPECT_EQ(third->prop.name, "Layer3");
    EXPECT_EQ(third->serial, 3);
    third->SetName("inks");
    third->prop.alpha = 90;
    third->image8.SetPixel(4, 4, 200);
    int32_t index = 0;
    CMangaLayer* copy = doc.DuplicateLayer(&index);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(copy->prop.name, "Layer4");
    EXPECT_EQ(copy->serial, 4);
    EXPECT_EQ(copy->prop.alpha, 90);
    EXPECT_EQ(copy->image8.GetPixel(4, 4), 200);
    // Exactly one pixel has the value 200, and the copy's histogram counts it without the test
    // calling Update.
    EXPECT_EQ(copy->histogram[200], 1u);
    EXPECT_EQ(doc.GetActiveLayer(), copy);
}

// A copied vector layer draws its objects for the navigator and its
// thumbnail at once, as a new one does, so an edit of the copy shows.
TEST_F(LayerOps, DuplicatedVectorLayerHasItsPicture)
{
    ASSERT_TRUE(doc.InitDocument(400, 200, kLayerVector));
    doc.SetThumbnailSize(100, 50);
    CMangaVector* rect = doc.AddVectorObject(doc.GetActiveLayer(), 0);
    rect->prop.kind = kVectorRect;
    rect->box.Set(0, 0, 200, 200);
    CMangaLayer* copy = doc.DuplicateLayer(nullptr);
    ASSERT_NE(copy, nullptr);
    // The sizes are compared first, because the check for an all-zero picture further down could
    // not by itself tell a cleared picture from one that was never set up.
    ASSERT_EQ(copy->vectorImage.width, doc.GetLayer(0)->vectorImage.width);
    ASSERT_EQ(copy->vectorImage.height, doc.GetLayer(0)->vectorImage.height);
    // The rectangle is hidden in the copy only. After Update both pictures of the copy must be
    // blank, which shows that they are redrawn from the copy's own objects.
    copy->objects.Get(0)->prop.visible = false;
    copy->Update();
    EXPECT_TRUE(copy->vectorImage.IsAll(0));
    EXPECT_TRUE(copy->thumbnail32.IsAll(0));
}

TEST_F(LayerOps, CanCombineDown)
{
    // Combining needs two raster layers of the same kind and the same mode, neither of them
    // locked. The failing rows break one of these conditions each: different kinds, vector layers,
    // different modes, lower locked, upper locked.
    struct Case {
        uint8_t lowerKind, upperKind, lowerMode, upperMode;
        bool lowerLocked, upperLocked, can;
    } cases[] = {
        {kLayer32, kLayer32, 0, 0, false, false, true},
        {kLayer8, kLayer8, 1, 1, false, false, true},
        {kLayer8, kLayer32, 0, 0, false, false, false},
        {kLayerVector, kLayerVector, 0, 0, false, false, false},
        {kLayer32, kLayer32, 1, 0, false, false, false},
        {kLayer32, kLayer32, 0, 0, true, false, false},
        {kLayer32, kLayer32, 0, 0, false, true, false},
    };
    for (const Case& c : cases) {
        CMangaEngine d;
        EXPECT_TRUE(d.InitDocument(8, 8, c.lowerKind));
        CMangaLayer* lower = d.GetActiveLayer();
        CMangaLayer* upper = c.upperKind == kLayer32  ? d.AddLayer32(nullptr)
                             : c.upperKind == kLayer8 ? d.AddLayer8(nullptr)
                                                      : d.AddLayerVector(nullptr);
        lower->kind = c.lowerKind;
        lower->prop.mode = c.lowerMode;
        upper->prop.mode = c.upperMode;
        lower->prop.locked = c.lowerLocked;
        upper->prop.locked = c.upperLocked;
        // The pointer difference is the index of the case, printed so that a failure names its row
        // in the table.
        EXPECT_EQ(d.CanCombineDown(), c.can) << &c - cases;
        // The bottom layer has nothing beneath it, so the answer is no even for the pairs that
        // could be combined a moment ago.
        d.SetActiveLayer(0);
        EXPECT_FALSE(d.CanCombineDown());
    }
}

TEST_F(LayerOps, CombineDownBlendsAtTheUpperOpacity)
{
    const int32_t saved = GetEngineEnv().cpuLevel;
    GetEngineEnv().cpuLevel = 0;
    EXPECT_TRUE(doc.InitDocument(200, 200, kLayer32));
    CMangaLayer* lower = doc.GetActiveLayer();
    lower->image32.SetPixel(10, 10, 0xFFFFFFFF);
    CMangaLayer* upper = doc.AddLayer32(nullptr);
    upper->prop.alpha = 128;
    upper->prop.ofsx = 5;
    upper->image32.SetPixel(5, 10, 0xFF000000);   // lands on (10, 10) of the lower layer
    // With the offset of 5 this lands on (155, 150), where the lower layer is transparent. The
    // colour therefore stays pure blue and only the alpha drops, from 0xFF to 0x80, by the upper
    // layer's opacity of 128.
    upper->image32.SetPixel(150, 150, 0xFF0000FF);
    // Cleared because the set-up may already have marked the document; the flag found set
    // afterwards then comes from CombineDown.
    doc.modified = false;
    ASSERT_TRUE(doc.CombineDown());
    GetEngineEnv().cpuLevel = saved;
    ASSERT_EQ(doc.layers.count, 1);
    // The lower layer survives as the same object and becomes active, while the upper one has left
    // the list.
    EXPECT_EQ(doc.GetActiveLayer(), lower);
    EXPECT_EQ(lower->image32.GetPixel(10, 10), 0xFF7E7E7Eu);
    EXPECT_EQ(lower->image32.GetPixel(155, 150), 0x800000FFu);
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(doc.layerOpActive);
    EXPECT_EQ(doc.dirty, NRECT(0, 0, 200, 200));
    // The reduced levels are brought up to date on request, so this call has to come before level
    // 1 is read.
    lower->EnsureLevels();
    EXPECT_NE(lower->mipmap32.levels[1]->CountTiles(), 0);
}

// Layers a damaged document put at the far ends of the 32-bit range lie
// some four billion pixels apart: nothing of the upper one meets the lower.
TEST_F(LayerOps, CombineDownOfLayersAtOppositeIntegerLimits)
{
    EXPECT_TRUE(doc.InitDocument(8, 8, kLayer1));
    CMangaLayer* lower = doc.GetActiveLayer();
    lower->prop.ofsx = INT32_MIN + 1;
    CMangaLayer* upper = doc.AddLayer1(nullptr);
    upper->prop.ofsx = INT32_MAX;
    // The offsets differ by 2147483647 + 2147483647 = 4294967294, which wraps to -2 in 32 bits.
    // Pixel 7 would then land at x = 5, inside the 8-pixel lower layer, so a distance computed too
    // narrowly would leave a tile there.
    upper->image1.SetPixel(7, 0, 1);
    ASSERT_TRUE(doc.CombineDown());
    EXPECT_EQ(lower->image1.CountTiles(), 0);
}

TEST_F(LayerOps, ConvertTo1)
{
    EXPECT_TRUE(doc.InitDocument(300, 20, kLayer8));
    CMangaLayer* layer = doc.GetActiveLayer();
    // A ramp holding each 8-bit value once, so the loop below pins the cut exactly: 127 gives no
    // ink, 128 does.
    for (int x = 0; x < 256; ++x) layer->image8.SetPixel(x, 3, static_cast<uint8_t>(x));
    ASSERT_TRUE(doc.ConvertTo1(nullptr));
    EXPECT_EQ(layer->kind, kLayer1);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(layer->image1.GetPixel(x, 3), x >= 128 ? 1 : 0) << x;
    EXPECT_EQ(layer->image8.CountTiles(), 0);
    // The document's preEdit1 image must match the converted layer too; x = 200 lies in the inked
    // part of the ramp.
    EXPECT_EQ(doc.preEdit1.GetPixel(200, 3), 1);

    // With a halftone the bits are exactly the dots it showed.
    CMangaEngine screened;
    EXPECT_TRUE(screened.InitDocument(300, 40, kLayer8));
    CMangaLayer* inked = screened.GetActiveLayer();
    // The cast keeps the low eight bits, so coverage repeats across the row: x = 40, y = 0 gives
    // 280, stored as 24. The screen thus meets light and dark coverage side by side.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) inked->image8.SetPixel(x, y, static_cast<uint8_t>(x * 7 + y));
    inked->SetHalftone(kHalftoneCircle, 60);
    inked->UpdateHalftone();
    CImageTile1 dots;
    // The dots are rendered into image1, the same image that holds the layer's bits once it is
    // converted, so they are copied aside first.
    EXPECT_TRUE(dots.CopyFrom(inked->image1));
    ASSERT_TRUE(screened.ConvertTo1(nullptr));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(inked->image1.GetPixel(x, y), dots.GetPixel(x, y)) << x << "," << y;

    // From 32 bits: over white, dark enough is ink.
    CMangaEngine colour;
    EXPECT_TRUE(colour.InitDocument(8, 1, kLayer32));
    CImageTile32& px = colour.GetActiveLayer()->image32;
    px.SetPixel(0, 0, 0x00000000);
    px.SetPixel(1, 0, 0x00FFFFFF);
    px.SetPixel(2, 0, 0xFF7F7F7F);
    px.SetPixel(3, 0, 0xFF808080);
    px.SetPixel(4, 0, 0xFF000000);
    ASSERT_TRUE(colour.ConvertTo1(nullptr));
    // Transparent pixels count as white whatever colour they carry, hence 0 for the first two.
    // Grey 0x7F has a darkness of 255 - 127 = 128 and becomes ink, while 0x80 gives 127 and does
    // not, the same cut as for 8-bit coverage.
    const int expected[] = {0, 0, 1, 0, 1};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(colour.GetActiveLayer()->image1.GetPixel(x, 0), expected[x]) << x;
}

// A screen set while memory ran out is built when the layer is converted:
// the bits are the dots of that screen, not the coverage cut at half.
TEST(LayerConversion, AScreenSetWithoutMemoryStillGivesItsDots)
{
    // Runs the same steps with and without memory for the second screen and returns all 300 x 40 =
    // 12000 bits; the run with memory serves as the reference.
    auto converted = [](bool starved) {
        CMangaEngine doc;
        EXPECT_TRUE(doc.InitDocument(300, 40, kLayer8));
        CMangaLayer* layer = doc.GetActiveLayer();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) layer->image8.SetPixel(x, y, static_cast<uint8_t>(x * 7 + y));
        // A first screen is rendered while memory is available, so the layer holds old dots when
        // the change to 85 fails. Converting with those leftovers would give a different result
        // from the reference run.
        layer->SetHalftone(kHalftoneCircle, 60);
        layer->UpdateHalftone();
        {
            // The failure lasts as long as this object exists. The closing brace ends it, so
            // ConvertTo1 below has memory to build the missing screen.
            std::unique_ptr<CFailingAllocation> fail(starved ? new CFailingAllocation : nullptr);
            layer->SetHalftone(kHalftoneCircle, 85);
            layer->UpdateHalftone();
        }
        EXPECT_TRUE(doc.ConvertTo1(nullptr));
        std::vector<int> bits;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) bits.push_back(layer->image1.GetPixel(x, y));
        return bits;
    };
    EXPECT_TRUE(converted(true) == converted(false));
}

TEST_F(LayerOps, ConvertTo8And32)
{
    EXPECT_TRUE(doc.InitDocument(8, 1, kLayer32));
    CMangaLayer* layer = doc.GetActiveLayer();
    layer->image32.SetPixel(0, 0, 0xFF000000);
    layer->image32.SetPixel(1, 0, 0x80000000);
    layer->image32.SetPixel(2, 0, 0xFFFFFFFF);
    ASSERT_TRUE(doc.ConvertTo8(nullptr));
    EXPECT_EQ(layer->kind, kLayer8);
    // Coverage combines darkness and alpha: opaque black gives 255, black at alpha 0x80 gives 128,
    // and opaque white gives 0 although its alpha is full.
    EXPECT_EQ(layer->image8.GetPixel(0, 0), 255);
    EXPECT_EQ(layer->image8.GetPixel(1, 0), 128);
    EXPECT_EQ(layer->image8.GetPixel(2, 0), 0);
    EXPECT_EQ(layer->image32.CountTiles(), 0);
    ASSERT_TRUE(doc.ConvertTo8(nullptr));  // already 8-bit: nothing
    EXPECT_EQ(layer->image8.GetPixel(0, 0), 255);

    // An 8-bit layer stores coverage only; its colour is in prop.color. ConvertTo32 writes that
    // colour into the pixels with the coverage as alpha, and a pixel without coverage becomes 0
    // altogether, colour included.
    layer->prop.color = 0xFFFF0000;
    ASSERT_TRUE(doc.ConvertTo32(nullptr));
    EXPECT_EQ(layer->image32.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(layer->image32.GetPixel(1, 0), 0x80FF0000u);  // alpha (255 x 129) >> 8
    EXPECT_EQ(layer->image32.GetPixel(2, 0), 0u);

    CMangaEngine bits;
    EXPECT_TRUE(bits.InitDocument(8, 1, kLayer1));
    bits.GetActiveLayer()->image1.SetPixel(3, 0, 1);
    bits.GetActiveLayer()->prop.color = 0xFF00FF00;
    ASSERT_TRUE(bits.ConvertTo8(nullptr));
    EXPECT_EQ(bits.GetActiveLayer()->image8.GetPixel(3, 0), 255);
    // Going from 1 to 8 bits and back before ConvertTo32 shows that neither step loses the bit or
    // the layer colour, as the green pixel proves.
    ASSERT_TRUE(bits.ConvertTo1(nullptr));
    ASSERT_TRUE(bits.ConvertTo32(nullptr));
    EXPECT_EQ(bits.GetActiveLayer()->image32.GetPixel(3, 0), 0xFF00FF00u);
    EXPECT_EQ(bits.GetActiveLayer()->image32.GetPixel(2, 0), 0u);
}

// A zoomed-out view draws a layer from its reduced levels: after a
// conversion they follow the new image, not the one the layer had before.
TEST(LayerConversion, TheReducedLevelsFollowTheNewImage)
{
    const uint8_t kinds[] = {kLayer1, kLayer8, kLayer32};
    for (uint8_t from : kinds) {
        for (uint8_t to : kinds) {
            if (from == to) continue;
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            CMangaEngine doc;
            ASSERT_TRUE(doc.InitDocument(300, 200, from));
            CMangaLayer& layer = *doc.GetActiveLayer();
            // A solid 64 x 64 block is large enough to remain visible at half size, so an empty
            // level 1 after the conversion can only mean that the level was not rebuilt.
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    if (from == kLayer1) layer.image1.SetPixel(x, y, 1);
                    if (from == kLayer8) layer.image8.SetPixel(x, y, 255);
                    if (from == kLayer32) layer.image32.SetPixel(x, y, 0xFF000000);
                }
            }
            // The levels are built for the old image first. Otherwise the conversion would have no
            // earlier levels to replace, and the test could not notice any that were kept.
            layer.Update();
            layer.EnsureLevels();
            const bool converted = to == kLayer1 ? doc.ConvertTo1(nullptr)
                                   : to == kLayer8 ? doc.ConvertTo8(nullptr)
                                                   : doc.ConvertTo32(nullptr);
            ASSERT_TRUE(converted);
            layer.EnsureLevels();
            const int32_t width = to == kLayer1 ? layer.mipmap1.levels[1]->width
                                  : to == kLayer8 ? layer.mipmap8.levels[1]->width
                                                  : layer.mipmap32.levels[1]->width;
            const int tiles = to == kLayer1 ? layer.mipmap1.levels[1]->CountTiles()
                              : to == kLayer8 ? layer.mipmap8.levels[1]->CountTiles()
                                              : layer.mipmap32.levels[1]->CountTiles();
            EXPECT_EQ(width, 150);
            EXPECT_GT(tiles, 0);
        }
    }
}

// A screened 8-bit layer resized while it was 32-bit shows its dots again
// when it comes back to 8 bits: the halftone rendering takes the new size.
TEST(LayerConversion, TheHalftoneFollowsAnImageResizedAtAnotherDepth)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(300, 200, kLayer8));
    CMangaLayer& layer = *doc.GetActiveLayer();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) layer.image8.SetPixel(x, y, 200);
    layer.SetHalftone(kHalftoneCircle, 60);
    layer.Update();
    ASSERT_TRUE(doc.ConvertTo32(nullptr));
    // Scaling happens while the layer is 32-bit and resizes the image from 300 x 200 to 150 x 100.
    // The halftone rendering belongs to the 8-bit form, so it has to catch up when ConvertTo8
    // brings that form back.
    ASSERT_TRUE(layer.Scale(0.5, 0.5, true, nullptr));
    ASSERT_TRUE(doc.ConvertTo8(nullptr));
    ASSERT_EQ(layer.image8.width, 150);
    EXPECT_EQ(layer.prop.halftoneType, kHalftoneCircle);
    EXPECT_EQ(layer.image1.width, 150);
    EXPECT_EQ(layer.image1.height, 100);
    EXPECT_GT(layer.image1.CountTiles(), 0);
}

TEST(LayerConversion, WithoutMemoryTheLayerStaysWhole)
{
    // Memory runs out after `allowed` allocations, at each point of each
    // conversion in turn, until it suffices.
    struct TCase {
        const char* name;
        uint8_t from;
        // A pointer to a member function lets one loop drive all three conversions, which share
        // this signature.
        bool (CMangaEngine::*convert)(const TProgressProc&);
    };
    const TCase cases[] = {{"32 to 1", kLayer32, &CMangaEngine::ConvertTo1},
                           {"8 to 32", kLayer8, &CMangaEngine::ConvertTo32},
                           {"1 to 8", kLayer1, &CMangaEngine::ConvertTo8}};
    for (const TCase& c : cases) {
        bool converted = false;
        // Each attempt starts from a fresh document, so nothing left over from a failed conversion
        // can affect the next one. The loop ends at the first allowance that is enough.
        for (int allowed = 0; allowed < 300 && !converted; ++allowed) {
            CMangaEngine e;
            EXPECT_TRUE(e.InitDocument(300, 200, c.from));
            CMangaLayer* layer = e.GetActiveLayer();
            // All three images get the same ink, so one set-up serves each starting kind. The two
            // points are far enough apart to lie in different tiles, which makes a conversion
            // handle more than one.
            layer->image32.SetPixel(10, 20, 0xFF000000);
            layer->image32.SetPixel(290, 150, 0xFF000000);
            layer->image8.SetPixel(10, 20, 255);
            layer->image8.SetPixel(290, 150, 255);
            layer->image1.SetPixel(10, 20, 1);
            layer->image1.SetPixel(290, 150, 1);
            {
                // The limit covers the conversion alone; the set-up above and the checks below run
                // with normal allocation.
                CFailingAllocation exhausted(allowed);
                converted = (e.*c.convert)(nullptr);
            }
            const bool ink1 = layer->image1.GetPixel(290, 150) == 1;
            const bool ink8 = layer->image8.GetPixel(290, 150) == 255;
            const bool ink32 = layer->image32.GetPixel(290, 150) != 0;
            const uint8_t kind = layer->kind;
            if (converted) {
                EXPECT_NE(kind, c.from) << c.name;
                EXPECT_TRUE(kind == kLayer1 ? ink1 : kind == kLayer8 ? ink8 : ink32) << c.name;
                break;
            }
            // A failed conversion must leave both the kind and the source pixels as they were, so
            // the caller can go on using the layer.
            EXPECT_EQ(kind, c.from) << c.name << " after " << allowed;
            EXPECT_TRUE(c.from == kLayer1 ? ink1 : c.from == kLayer8 ? ink8 : ink32) << c.name << " after " << allowed;
        }
        // Without this check, a conversion that failed at each allowance up to 299 would still
        // pass.
        EXPECT_TRUE(converted) << c.name;
    }
}

TEST_F(LayerOps, MakeOpaqueAndLineArt)
{
    EXPECT_TRUE(doc.InitDocument(200, 130, kLayer32));
    CMangaLayer* layer = doc.GetActiveLayer();
    EXPECT_TRUE(doc.MakeOpaque(nullptr));
    // Tiles are 128 pixels wide and high, so 200 x 130 needs 2 x 2. The last pixel, (199, 129),
    // lies in the bottom tiles, of which only two rows belong to the image.
    EXPECT_EQ(layer->image32.CountTiles(), 4);
    EXPECT_EQ(layer->image32.GetPixel(199, 129), 0xFFFFFFFFu);

    layer->image32.SetPixel(3, 3, 0xFF000000);
    EXPECT_TRUE(doc.ToLineArt(0xFF0000FF, nullptr));
    EXPECT_EQ(layer->image32.GetPixel(3, 3), 0xFF0000FFu);  // black keeps full strength
    EXPECT_EQ(layer->image32.GetPixel(4, 3), 0x000000FFu);  // white becomes transparent

    CMangaEngine other;
    EXPECT_TRUE(other.InitDocument(16, 16, kLayer8));
    // On an 8-bit layer MakeOpaque reports success but changes nothing, and no tiles appear in
    // either image.
    EXPECT_TRUE(other.MakeOpaque(nullptr));
    EXPECT_EQ(other.GetActiveLayer()->image32.CountTiles(), 0);
    EXPECT_EQ(other.GetActiveLayer()->image8.CountTiles(), 0);
}

TEST_F(LayerOps, VectorObjectsAreBoundAndBounded)
{
    EXPECT_TRUE(doc.InitDocument(16, 16, kLayer32));
    // Objects are accepted by vector layers only; a raster layer or a null layer yields nullptr.
    EXPECT_EQ(doc.AddVectorObject(doc.GetActiveLayer(), 0), nullptr);
    EXPECT_EQ(doc.AddVectorObject(nullptr, 0), nullptr);
    CMangaLayer* vectors = doc.AddLayerVector(nullptr);
    CMangaVector* a = doc.AddVectorObject(vectors, 0);
    // Inserting at index 0 again moves the first object up to 1. The newest object is left as the
    // only one selected.
    CMangaVector* b = doc.AddVectorObject(vectors, 0);
    EXPECT_EQ(vectors->objects.Get(0), b);
    EXPECT_EQ(vectors->objects.Get(1), a);
    EXPECT_EQ(b->document, &doc);
    EXPECT_EQ(vectors->objects.CountSelected(), 1);
    EXPECT_TRUE(vectors->objects.IsSelected(0));
    // Two objects exist already, so counting from 2 fills the layer exactly to kMaxVectorObjects.
    // The next request must return nullptr and leave the count as it is.
    for (int i = 2; i < kMaxVectorObjects; ++i) ASSERT_NE(doc.AddVectorObject(vectors, i), nullptr);
    EXPECT_EQ(doc.AddVectorObject(vectors, 0), nullptr);
    EXPECT_EQ(vectors->objects.count, kMaxVectorObjects);
}

}  // namespace
}  // namespace vorn
