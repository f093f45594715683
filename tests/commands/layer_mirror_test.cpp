/*
 * Exercises the mirror and upside-down layer commands on raster and vector layers. The tests fill
 * a fresh context with pixels or objects, run a command, then compare its returned change code,
 * the resulting content and the label of the top undo step, often undoing the step to see the old
 * content return. Selected areas go through one helper that fills the mask. The last test repeats
 * the turn under a growing allocation limit and reads layers through helpers that hide the pixel
 * format.
 */
#include "commands/layer_mirror.h"

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "support/failing_allocation.h"
#include "vector/manga_vector.h"

namespace vorn {
namespace {

// The mask has to be filled before the ants are built from it. Pixels are only added, so a second
// call on the same context would select both rectangles together.
void SelectRect(CTestContext& c, const NRECT& r, uint8_t state)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) c.Mask().SetPixel(x, y, 255);
    c.Selection().ants.Build(c.Mask());
    c.Selection().state = state;
}

TEST(LayerMirror, WholeLayerRectangleAndRefusals)
{
    CTestContext c(300, 40, kLayer32);
    c.Layer().image32.SetPixel(3, 7, 0xFF112233);
    c.Layer().image32.SetPixel(150, 39, 0x80445566);
    ASSERT_EQ(EditLayerMirror(c), kChangeLayerContent);
    EXPECT_EQ(c.TopLabel(), "Layer Edit (Mirror)");
    // On a layer 300 wide, column x lands on 299 - x: 3 goes to 296, and 150 crosses the centre to
    // 149.
    EXPECT_EQ(c.Layer().image32.GetPixel(296, 7), 0xFF112233u);
    EXPECT_EQ(c.Layer().image32.GetPixel(149, 39), 0x80445566u);
    EXPECT_EQ(c.Layer().image32.GetPixel(3, 7), 0u);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(3, 7), 0xFF112233u);
    EXPECT_EQ(c.Layer().image32.GetPixel(296, 7), 0u);

    // A rectangle from (10, 10) to (19, 19) turns about x = 14.5 alone.
    c.Layer().image32.SetPixel(10, 12, 0xFF0000FF);
    // Column 9 touches the rectangle from outside, so this pixel shows that the turn stops at the
    // edge.
    c.Layer().image32.SetPixel(9, 12, 0xFF00FF00);
    SelectRect(c, NRECT(10, 10, 10, 10), kSelectRect);
    ASSERT_EQ(EditLayerMirror(c), kChangeLayerContent);
    EXPECT_EQ(c.Layer().image32.GetPixel(19, 12), 0xFF0000FFu);
    EXPECT_EQ(c.Layer().image32.GetPixel(10, 12), 0u);
    EXPECT_EQ(c.Layer().image32.GetPixel(9, 12), 0xFF00FF00u);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(10, 12), 0xFF0000FFu);

    // Free-form selections, locked layers and a held busy flag stop it.
    c.Selection().state = kSelectShape;
    EXPECT_EQ(EditLayerMirror(c), 0u);
    // With the rectangle state back, the refusals below can come only from the lock and the busy
    // flag.
    c.Selection().state = kSelectRect;
    c.Layer().prop.locked = true;
    EXPECT_EQ(EditLayerMirror(c), 0u);
    EXPECT_EQ(EditLayerUpsideDown(c), 0u);
    c.Layer().prop.locked = false;
    SetEngineBusy(true);
    EXPECT_EQ(EditLayerUpsideDown(c), 0u);
    // The flag is not part of the context, so leaving it set would carry over into later tests.
    SetEngineBusy(false);
    EXPECT_EQ(c.Layer().image32.GetPixel(10, 12), 0xFF0000FFu);
}

TEST(LayerMirror, UpsideDownAndOneBitPixels)
{
    // Odd height: the middle row stays.
    CTestContext c(5, 5, kLayer8);
    for (int y = 0; y < 5; ++y) c.Layer().image8.SetPixel(1, y, static_cast<uint8_t>(10 + y));
    ASSERT_EQ(EditLayerUpsideDown(c), kChangeLayerContent);
    EXPECT_EQ(c.TopLabel(), "Layer Edit (Upside Down)");
    // Row y now holds what row 4 - y held, which is 10 + (4 - y) = 14 - y; row 2 keeps its 12.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(c.Layer().image8.GetPixel(1, y), 14 - y);

    // A clear pixel mirrored onto a set one clears it.
    CTestContext one(8, 1, kLayer1);
    one.Layer().image1.SetPixel(0, 0, 1);
    one.Layer().image1.SetPixel(1, 0, 1);
    ASSERT_EQ(EditLayerMirror(one), kChangeLayerContent);
    EXPECT_EQ(one.Layer().image1.GetPixel(7, 0), 1);
    EXPECT_EQ(one.Layer().image1.GetPixel(6, 0), 1);
    EXPECT_EQ(one.Layer().image1.GetPixel(0, 0), 0);
    EXPECT_EQ(one.Layer().image1.GetPixel(1, 0), 0);
}

TEST(LayerMirror, VectorLayersTurnTheSelectedObjectsOnly)
{
    CTestContext c(200, 100, kLayerVector);
    for (int i = 0; i < 5; ++i) {
        CMangaVector* object = c.document.AddVectorObject(&c.Layer(), i);
        ASSERT_NE(object, nullptr);
        object->SetRect(10, 5 * i, 20, 10);
    }
    // Start from no selection, so that exactly objects 1 and 3 take part, whatever adding them
    // left selected.
    c.Layer().objects.ClearSelection();
    c.Layer().objects.flags.SetAt(1, true);
    c.Layer().objects.flags.SetAt(3, true);
    ASSERT_EQ(EditLayerMirror(c), kChangeObjects);
    // The turn is about the middle of the layer, not of the object: 200 - 10 - 20 = 170.
    EXPECT_EQ(c.Layer().objects.Get(1)->box.x, 170);
    EXPECT_EQ(c.Layer().objects.Get(3)->box.x, 170);
    EXPECT_EQ(c.Layer().objects.Get(0)->box.x, 10);
    EXPECT_EQ(c.Layer().objects.Get(4)->box.x, 10);
    ASSERT_EQ(EditLayerUpsideDown(c), kChangeObjects);
    // Likewise 100 - 5 - 10 = 85. Turning about the selection's own bounds, 5 to 25, would have
    // given 15.
    EXPECT_EQ(c.Layer().objects.Get(1)->box.y, 85);
    EXPECT_EQ(c.TopLabel(), "Vector UpsideDown");
    c.Undo();
    EXPECT_EQ(c.Layer().objects.Get(1)->box.y, 5);
    EXPECT_EQ(c.TopLabel(), "Vector Mirror");
    // Without a selected object nothing turns and nothing is recorded.
    c.Layer().objects.ClearSelection();
    // Emptying the history first makes the empty label below prove that no step was added.
    c.undo.Clear();
    EXPECT_EQ(EditLayerMirror(c), kChangeNone);
    EXPECT_EQ(c.TopLabel(), "");
}

uint32_t PixelAt(const CMangaLayer& layer, int32_t x, int32_t y)
{
    switch (layer.kind) {
    case kLayer32: return layer.image32.GetPixel(x, y);
    case kLayer8: return layer.image8.GetPixel(x, y);
    default: return layer.image1.GetPixel(x, y);
    }
}

// Catches blank tiles left behind by a failed turn, which a comparison of pixels alone could miss.
int32_t TileCount(const CMangaLayer& layer)
{
    switch (layer.kind) {
    case kLayer32: return layer.image32.CountTiles();
    case kLayer8: return layer.image8.CountTiles();
    default: return layer.image1.CountTiles();
    }
}

std::vector<uint32_t> AllPixels(const CMangaLayer& layer)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < layer.GetHeight(); ++y)
        for (int32_t x = 0; x < layer.GetWidth(); ++x) pixels.push_back(PixelAt(layer, x, y));
    return pixels;
}

TEST(LayerMirror, WithoutMemoryTheLayerAndHistoryStayAsTheyWere)
{
    // Memory runs out after `allowed` allocations, at each point of the turn
    // and of its undo step in turn, until it suffices. The content spans several tiles, so the
    // turn has to make tiles where there were none.
    struct TCase {
        uint8_t kind;
        bool mirror;
        bool selected;  // a rectangle across a tile edge, else the whole layer
    };
    const TCase cases[] = {
        {kLayer32, true, false},
        {kLayer8, false, false},
        {kLayer1, true, true},
        {kLayer32, false, true},
    };
    for (const TCase& k : cases) {
        const std::string name = std::to_string(k.kind) + (k.mirror ? " mirror" : " upside down") +
                                 (k.selected ? " in a rectangle" : "");
        bool turned = false;
        // The limit of 100 only ends the loop if the turn keeps failing; the check after the loop
        // then reports it.
        for (int allowed = 0; allowed < 100 && !turned; ++allowed) {
            CTestContext c(200, 200, k.kind);
            CMangaLayer& layer = c.Layer();
            for (int32_t x : {3, 105, 150}) {
                if (k.kind == kLayer32) layer.image32.SetPixel(x, x + 4, 0xFF112233);
                else if (k.kind == kLayer8) layer.image8.SetPixel(x, x + 4, 200);
                else layer.image1.SetPixel(x, x + 4, 1);
            }
            // The rectangle covers 100 to 159, so mirroring takes x = 105 to 154 and turning
            // upside down takes y = 109 to 150. The point at (3, 7) lies outside and stays.
            if (k.selected) SelectRect(c, NRECT(100, 100, 60, 60), kSelectRect);
            // Taken before the limit applies, because building this copy allocates too.
            const std::vector<uint32_t> before = AllPixels(layer);
            const int32_t tiles = TileCount(layer);
            const int32_t steps = c.undo.count;
            uint32_t answer;
            {
                // The inner block ends the limit as soon as the command returns, since the checks
                // below need memory themselves.
                CFailingAllocation exhausted(allowed);
                answer = k.mirror ? EditLayerMirror(c) : EditLayerUpsideDown(c);
            }
            if (answer != 0 && c.undo.count == 0) {
                // Memory ran out for the step's record alone: the turn stands,
                // and the history, which can no longer reach back, is emptied.
                EXPECT_NE(AllPixels(layer), before) << name << " " << allowed;
                // Even with no step left to undo, the document must still count as changed.
                EXPECT_TRUE(c.undo.IsChanged()) << name << " " << allowed;
                // This does not count as success: the loop goes on until the step is recorded as
                // well.
                continue;
            }
            if (answer != 0) {
                turned = true;
                EXPECT_EQ(answer, kChangeLayerContent) << name;
                EXPECT_EQ(c.undo.count, steps + 1) << name;
                EXPECT_NE(AllPixels(layer), before) << name;
                c.Undo();
                EXPECT_EQ(AllPixels(layer), before) << name;
                break;
            }
            // Only a refused turn gets here, and it must leave pixels, tiles and history alone and
            // report exactly one message.
            EXPECT_EQ(AllPixels(layer), before) << name << " " << allowed;
            EXPECT_EQ(TileCount(layer), tiles) << name << " " << allowed;
            EXPECT_EQ(c.undo.count, steps) << name << " " << allowed;
            EXPECT_EQ(c.messages, std::vector<std::string>{"Not enough memory"}) << name << " " << allowed;
        }
        EXPECT_TRUE(turned) << name;
    }
}

}  // namespace
}  // namespace vorn
