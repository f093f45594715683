/*
 * Fills layers with a small repeating texture and checks the painted pixels, the tiles left behind
 * and the undo history. The fixture supplies a 300 x 200 32-bit layer and a texture whose pixels
 * encode their own position, so one painted pixel shows which texture pixel landed there. Refused
 * and failed fills must leave both the layer and the history untouched.
 */
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/texture_fill.h"
#include "document/notify.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

struct TextureFill : ::testing::Test {
    CTestContext c{300, 200, kLayer32};
    CImageTile32 texture;
    TextureFill()
    {
        EXPECT_TRUE(texture.Resize(10, 10));
        // The row goes in the second byte and the column in the lowest, so column 3, row 4 is
        // 0xFF000403.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) texture.SetPixel(x, y, 0xFF000000u | (y << 8) | x);
    }
};

TEST_F(TextureFill, WholeCanvasWithoutSelectionAndUndo)
{
    c.Layer().image32.SetPixel(7, 7, 0xFFABCDEF);
    EditFillTexture(c, texture, TTexturePasteParam());
    EXPECT_EQ(c.TopLabel(), "Fill (Texture)");
    // The texture repeats every 10 pixels from the layer's corner: 299 and 199 both leave 9, hence
    // column 9, row 9.
    EXPECT_EQ(c.Layer().image32.GetPixel(299, 199), 0xFF000909u);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(7, 7), 0xFFABCDEFu);
    // Only the tile of the pixel set beforehand remains, so undo removes the tiles the fill added,
    // not just their paint.
    EXPECT_EQ(c.Layer().image32.CountTiles(), 1);
}

TEST_F(TextureFill, SelectionInACornerAndAMovedLayer)
{
    TSpanOp fill;
    fill.value = 255;
    c.Mask().SpanFillRect(fill, 150, 20, 10, 10);
    c.Selection().ants.Build(c.Mask());
    c.Layer().prop.ofsx = 100;
    c.Layer().prop.ofsy = 50;
    c.Layer().image32.SetPixel(60, 100, 0xFF111111);  // another tile: not recorded
    EditFillTexture(c, texture, TTexturePasteParam());
    // Canvas (150, 20) is layer (50, -30): outside the layer, so only the
    // part of the selection over the layer is painted, aligned to the layer.
    c.Mask().SpanFillRect(fill, 150, 60, 10, 10);
    c.Selection().ants.Build(c.Mask());
    EditFillTexture(c, texture, TTexturePasteParam());
    EXPECT_EQ(c.Layer().image32.GetPixel(53, 14), 0xFF000403u);  // layer (53, 14): column 3, row 4
    // Canvas column 150 is layer column 50, so 49 lies just left of the selection.
    EXPECT_EQ(c.Layer().image32.GetPixel(49, 14), 0u);
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(53, 14), 0u);
    EXPECT_EQ(c.Layer().image32.GetPixel(60, 100), 0xFF111111u);
}

// A selection in two far corners spans the whole canvas; the paste leaves
// tiles only where it put paint, at every depth, and undo takes them away.
TEST_F(TextureFill, TilesOnlyWherePaintWent)
{
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(static_cast<int>(kind));
        CTestContext corners(600, 400, kind);
        TSpanOp fill;
        fill.value = 255;
        corners.Mask().SpanFillRect(fill, 0, 0, 10, 10);
        corners.Mask().SpanFillRect(fill, 590, 390, 10, 10);
        corners.Selection().ants.Build(corners.Mask());
        EditFillTexture(corners, texture, TTexturePasteParam());
        // Fetches the layer at each call, so the same count serves before and after the undo.
        const auto tiles = [&] {
            const CMangaLayer& layer = corners.Layer();
            return kind == kLayer32 ? layer.image32.CountTiles()
                                    : kind == kLayer8 ? layer.image8.CountTiles() : layer.image1.CountTiles();
        };
        EXPECT_EQ(tiles(), 2);
        corners.Undo();
        EXPECT_EQ(tiles(), 0);
    }
}

TEST_F(TextureFill, NoMemoryLeavesLayerAndHistoryAsTheyWere)
{
    c.Layer().image32.SetPixel(7, 7, 0xFFABCDEF);
    // Memory gone at once, or after the copy of the layer's one tile.
    for (int allowed : {0, 4}) {
        // Lives for one pass of the loop, so allocation works again for the checks below.
        CFailingAllocation noMemory(allowed);
        EXPECT_EQ(EditFillTexture(c, texture, TTexturePasteParam()), TTextureFillResult::kNoMemory) << allowed;
    }
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image32.CountTiles(), 1);
    EXPECT_EQ(c.Layer().image32.GetPixel(7, 7), 0xFFABCDEFu);
    // The same fill succeeds once memory is back, so the failed tries left nothing that blocks it.
    EXPECT_EQ(EditFillTexture(c, texture, TTexturePasteParam()), TTextureFillResult::kFilled);
    EXPECT_EQ(c.Layer().image32.GetPixel(299, 199), 0xFF000909u);
}

TEST_F(TextureFill, RefusedOnLockedVectorAndBusy)
{
    c.Layer().prop.locked = true;
    EditFillTexture(c, texture, TTexturePasteParam());
    // Unlocked first, so that the next refusal can only come from the busy engine.
    c.Layer().prop.locked = false;
    SetEngineBusy(true);
    EditFillTexture(c, texture, TTexturePasteParam());
    // The busy state is not part of the fixture, so it is cleared before the vector case and later
    // tests.
    SetEngineBusy(false);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image32.CountTiles(), 0);
    CTestContext vector(100, 100, kLayerVector);
    EditFillTexture(vector, texture, TTexturePasteParam());
    EXPECT_EQ(vector.TopLabel(), "");
}

}  // namespace
}  // namespace vorn
