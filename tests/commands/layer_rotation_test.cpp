/*
 * Exercises RotateActiveLayer through its return value, the undo history, the modified flag and
 * the layer's pixels. Each test inks a fresh document, turns its active layer and compares the
 * result with the state before. A refused or failed turn must leave no trace, while a completed
 * one must be reversible by a single undo.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands/layer_rotation.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "document/undo_records.h"
#include "foundation/numeric.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

constexpr double kQuarter = kPi / 2;

TEST(LayerRotationTest, RotatingTheLayerIsOneUndoStep)
{
    CMangaEngine document;
    EXPECT_TRUE(document.InitDocument(64, 32, kLayer1));
    CMangaUndo undo;
    CMangaLayer& layer = *document.GetActiveLayer();
    for (int x = 0; x < 64; ++x) layer.image1.SetPixel(x, 16, 1);
    // A zero angle counts as nothing to do: the call returns false and leaves no step, so the
    // label checked below can only come from the real turn.
    EXPECT_FALSE(RotateActiveLayer(document, undo, 0, true, nullptr));
    EXPECT_FALSE(undo.CanUndo());
    ASSERT_TRUE(RotateActiveLayer(document, undo, -kQuarter, false, nullptr));
    EXPECT_EQ(undo.GetUndoRecord()->label, "Layer (Rotate)");
    EXPECT_TRUE(document.modified);
    // The horizontal line stands upright about the layer's centre.
    CMangaLayer& turned = *document.GetActiveLayer();
    // Subtracting the layer's offset turns document coordinates into layer ones. The row y = 16
    // turned about (32, 16) becomes the column x = 32, so (32, 2) is inked and (5, 16), formerly
    // on the line, is empty.
    EXPECT_EQ(turned.image1.GetPixel(32 - turned.prop.ofsx, 2 - turned.prop.ofsy), 1);
    EXPECT_EQ(turned.image1.GetPixel(5 - turned.prop.ofsx, 16 - turned.prop.ofsy), 0);
    undo.Execute(kDirectionUndo, document);
    CMangaLayer& back = *document.GetActiveLayer();
    EXPECT_EQ(back.prop.ofsx, 0);
    EXPECT_EQ(back.image1.GetPixel(5, 16), 1);
}

TEST(LayerRotationTest, ALockedLayerIsNotTurned)
{
    CMangaEngine document;
    EXPECT_TRUE(document.InitDocument(64, 32, kLayer32));
    CMangaUndo undo;
    CMangaLayer& layer = *document.GetActiveLayer();
    layer.image32.SetPixel(5, 16, 0xFF112233);
    layer.prop.locked = true;
    // The angle is a real quarter turn, so the refusal comes from the lock and not from a zero
    // angle.
    EXPECT_FALSE(RotateActiveLayer(document, undo, kQuarter, true, nullptr));
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(layer.image32.width, 64);
    EXPECT_EQ(layer.prop.ofsx, 0);
    EXPECT_EQ(layer.image32.GetPixel(5, 16), 0xFF112233u);
}

TEST(LayerRotationTest, RotationWithoutMemoryRecordsNoStep)
{
    // Memory runs out after `allowed` allocations, at each point of the copy
    // and the turn in turn, until it suffices.
    bool turned = false;
    for (int allowed = 0; allowed < 200 && !turned; ++allowed) {
        CMangaEngine document;
        EXPECT_TRUE(document.InitDocument(200, 200, kLayer32));
        CMangaUndo undo;
        CMangaLayer& layer = *document.GetActiveLayer();
        layer.image32.SetPixel(10, 20, 0xFF112233);
        {
            // The inner block confines the limit to the rotation, so building the document and
            // checking it are not subject to it.
            CFailingAllocation exhausted(allowed);
            turned = RotateActiveLayer(document, undo, 0.5, true, nullptr);
        }
        if (turned) {
            ASSERT_TRUE(undo.CanUndo());
            undo.Execute(kDirectionUndo, document);
            EXPECT_EQ(document.GetActiveLayer()->image32.GetPixel(10, 20), 0xFF112233u);
            break;
        }
        EXPECT_FALSE(undo.CanUndo()) << allowed;
        EXPECT_FALSE(document.modified) << allowed;
        EXPECT_EQ(layer.image32.width, 200) << allowed;
        EXPECT_EQ(layer.image32.GetPixel(10, 20), 0xFF112233u) << allowed;
        // The single inked pixel occupies one tile; a higher count would reveal tiles left by the
        // abandoned turn.
        EXPECT_EQ(layer.image32.CountTiles(), 1) << allowed;
    }
    // Fails if even 199 allocations never let the turn finish.
    EXPECT_TRUE(turned);
}

}  // namespace
}  // namespace vorn
