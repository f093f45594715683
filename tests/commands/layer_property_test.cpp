#include "commands/layer_property.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"

namespace vorn {
namespace {

// A 64 x 64 document with a 32-bit layer (0) and an 8-bit layer (1) with
// ink, the 8-bit one active; saved, so that any edit shows as a change.
struct TPropertyRig {
    CMangaEngine doc;
    CMangaUndo undo;

    TPropertyRig()
    {
        EXPECT_TRUE(doc.InitDocument(64, 64, kLayer32));
        int32_t index = 0;
        doc.AddLayer8(&index)->image8.SetPixel(3, 3, 200);
        doc.SetActiveLayer(1);
        doc.modified = false;
        undo.MarkSaved();
    }
    CMangaLayer& Tone() { return *doc.GetLayer(1); }
};

// Each edit of the layer window records one step under its label, marks the
// document modified and names the change, and its undo gives the properties
// back as they were before the edit.
TEST(LayerProperty, EachEditRecordsOneStepAndUndoGivesThePropertiesBack)
{
    struct TCase {
        const char* label;
        std::function<void(TMangaLayerProp&)> change;
        std::function<bool(const CMangaLayer&)> applied;
    };
    const TCase cases[] = {
        {"Layer Property (Opacity)", [](TMangaLayerProp& p) { p.alpha = 40; },
         [](const CMangaLayer& l) { return l.prop.alpha == 40; }},
        {"Layer Property (Mode)", [](TMangaLayerProp& p) { p.mode = kLayerInverse; },
         [](const CMangaLayer& l) { return l.prop.mode == kLayerInverse; }},
        {"Layer Property",
         [](TMangaLayerProp& p) {
             p.name = "ink";
             p.color = 0xFF0000FF;
             p.aa = 2;
         },
         [](const CMangaLayer& l) { return l.prop.name == "ink" && l.prop.color == 0xFF0000FF && l.prop.aa == 2; }},
        {"Layer Property (Halftone)",
         [](TMangaLayerProp& p) {
             p.halftoneType = kHalftoneCircle;
             p.halftoneLine = 40;
         },
         [](const CMangaLayer& l) {
             return l.prop.halftoneType == kHalftoneCircle && l.prop.halftoneLine == 40 && l.image1.width == 64 &&
                    l.image1.PeekTile(0, 0) != nullptr;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        TPropertyRig rig;
        const TMangaLayerProp before = rig.Tone().prop;
        TMangaLayerProp after = before;
        c.change(after);
        EXPECT_EQ(CommitLayerProperties(rig.doc, &rig.undo, 1, before, after, c.label), kChangeLayerProps);
        EXPECT_TRUE(c.applied(rig.Tone()));
        EXPECT_TRUE(rig.doc.modified);
        EXPECT_TRUE(rig.undo.IsChanged());
        ASSERT_EQ(rig.undo.count, 1);
        EXPECT_EQ(rig.undo.GetUndoRecord()->label, c.label);

        EXPECT_NE(rig.undo.Execute(kDirectionUndo, rig.doc), 0u);
        const TMangaLayerProp& back = rig.Tone().prop;
        EXPECT_EQ(back.alpha, before.alpha);
        EXPECT_EQ(back.mode, before.mode);
        EXPECT_EQ(back.name, before.name);
        EXPECT_EQ(back.color, before.color);
        EXPECT_EQ(back.halftoneType, before.halftoneType);
        EXPECT_FALSE(rig.undo.IsChanged());
    }
}

// The halftone dialog's live preview set a screen, and the dialog ended with
// the screen the layer had before: the preview's screen goes.
TEST(LayerProperty, APreviewedScreenThatWasNotChosenGoesAway)
{
    TPropertyRig rig;
    const TMangaLayerProp before = rig.Tone().prop;
    rig.Tone().SetHalftone(kHalftoneCircle, 30);
    CommitLayerProperties(rig.doc, &rig.undo, 1, before, before, "Layer Property (Halftone)");
    EXPECT_EQ(rig.Tone().prop.halftoneType, kHalftoneNone);
    EXPECT_FALSE(rig.Tone().halftone.HasPatterns());
    EXPECT_EQ(rig.undo.count, 1);
}

// A screen asked of a layer that has none (32-bit) leaves its screen fields
// alone; an index that names no layer changes and records nothing; without a
// history the edit still marks the document modified.
TEST(LayerProperty, ScreenOnlyOnToneLayersNothingForAMissingLayerModifiedWithoutHistory)
{
    TPropertyRig rig;
    const TMangaLayerProp before = rig.doc.GetLayer(0)->prop;
    TMangaLayerProp after = before;
    after.halftoneType = kHalftoneCircle;
    after.alpha = 9;
    CommitLayerProperties(rig.doc, nullptr, 0, before, after, "Layer Property");
    EXPECT_EQ(rig.doc.GetLayer(0)->prop.halftoneType, kHalftoneNone);
    EXPECT_EQ(rig.doc.GetLayer(0)->prop.alpha, 9);
    EXPECT_TRUE(rig.doc.modified);

    TPropertyRig missing;
    EXPECT_EQ(CommitLayerProperties(missing.doc, &missing.undo, 5, before, after, "Layer Property"), kChangeNone);
    EXPECT_EQ(missing.undo.count, 0);
    EXPECT_FALSE(missing.doc.modified);
}

}  // namespace
}  // namespace vorn
