#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/edit_change.h"
#include "commands/fill_edits.h"
#include "commands/layer_list_edits.h"
#include "commands/object_edit.h"
#include "commands/object_list_edits.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "support/doc_fixture.h"

namespace vorn {
namespace {

// A 64 x 64 document, bottom to top: 32-bit layers "A" and "B" and a vector
// layer "V" (active) with three rectangles, the second current, which
// carries two gradient fills; unmodified, so that any edit shows.
struct TListRig {
    CMangaEngine doc;
    CMangaUndo undo;

    TListRig()
    {
        EXPECT_TRUE(doc.InitDocument(64, 64, kLayer32));
        doc.GetLayer(0)->SetName("A");
        int32_t index = 0;
        doc.AddLayer32(&index)->SetName("B");
        CMangaLayer* vector = doc.AddLayerVector(&index);
        vector->SetName("V");
        for (int i = 0; i < 3; ++i) {
            CMangaVector* object = doc.AddVectorObject(vector, i);
            object->prop.kind = kVectorRect;
            object->box.Set(4 * i, 0, 8, 8);
        }
        vector->objects.SetCurrent(1);
        for (TBpp32 c : {0xFF000001u, 0xFF000002u})
            Object(1).filler.AddGradient(0, 0, c, 10, 10, 0xFFFFFFFFu, TFillerGradient::kLinear,
                                         TFillerGradient::kClamp, TFillerGradient::kTwoColours);
        doc.SetActiveLayer(2);
        doc.modified = false;
    }
    CMangaVector& Object(int i) { return *doc.GetLayer(2)->objects.Get(i); }
};

struct TEditCase {
    const char* name;
    std::function<uint32_t(TListRig&)> run;
    uint32_t change;
    const char* step;  // null: the edit is not a step of the history
    bool keepsSaved = false;  // closing the document still needs no save
};

// Every edit of the layer, object and fill lists and every object edit
// marks the document modified, names its change and records one step under
// its label (or none, for what is never undone), whose undo gives back the
// document as it was. What is saved with the document counts as a change
// to save even without a step; which layer is active does not.
TEST(ListEdits, EachEditMarksTheDocumentAndRecordsItsOneStep)
{
    TFillerGradient circle;
    circle.shape = TFillerGradient::kCircle;
    circle.wrap = TFillerGradient::kMirror;
    const TEditCase cases[] = {
        {"move layer", [](TListRig& r) { return MoveLayer(r.doc, &r.undo, 0, 1); }, kChangeLayerList, "Layer (Insert)"},
        {"activate layer", [](TListRig& r) { return ActivateLayer(r.doc, 0); }, kChangeLayerList, nullptr, true},
        {"hide layer", [](TListRig& r) { return ToggleLayerShown(r.doc, &r.undo, 0); }, kChangeLayerList, nullptr},
        {"lock layer",
         [](TListRig& r) {
             SetLayerFlag(r.doc, &r.undo, 0, &TMangaLayerProp::locked, true);
             return kChangeNone;
         },
         kChangeNone, nullptr},
        {"protect alpha",
         [](TListRig& r) {
             SetLayerFlag(r.doc, &r.undo, 0, &TMangaLayerProp::protectAlpha, true);
             return kChangeNone;
         },
         kChangeNone, nullptr},
        {"move object", [](TListRig& r) { return MoveObject(r.doc, &r.undo, 0, 2); }, kChangeObjects,
         "Vector (Insert)"},
        {"hide object", [](TListRig& r) { return ToggleObjectShown(r.doc, &r.undo, 1, false); }, kChangeObjects, nullptr},
        {"move fill", [](TListRig& r) { return MoveFill(r.doc, &r.undo, 0, 1); }, kChangeFills, kFillMoveLabel},
        {"turn fill off", [](TListRig& r) { return ToggleFillEnabled(r.doc, &r.undo, 0); }, kChangeFills, nullptr},
        {"delete fill", [](TListRig& r) { return DeleteCurrentFill(r.doc, &r.undo); }, kChangeFills, kFillEditLabel},
        {"reshape fill", [&circle](TListRig& r) { return ReshapeFillGradient(r.doc, &r.undo, 1, circle); },
         kChangeFills, kFillEditLabel},
        {"edit object",
         [](TListRig& r) {
             return EditVectorObject(r.doc, &r.undo, 2, 1, "Anchor (Move)",
                                     [](CMangaVector& o) { o.box.Set(1, 2, 3, 4); });
         },
         kChangeObjects, "Anchor (Move)"},
        {"edit object properties",
         [](TListRig& r) {
             const TMangaVectorProp before = r.Object(0).prop;
             r.Object(0).prop.color = 0xFF00FF00;  // a dialog's live preview
             return EditVectorObjectProp(r.doc, &r.undo, 2, 0, before, "Vector Property",
                                         [](CMangaVector& o) { o.SetName("framed"); });
         },
         kChangeObjects, "Vector Property"},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TListRig rig;
        const TDocSnapshot before = Snapshot(rig.doc);
        EXPECT_EQ(c.run(rig), c.change);
        EXPECT_TRUE(rig.doc.modified);
        EXPECT_NE(rig.undo.IsChanged(), c.keepsSaved);
        if (!c.step) {
            EXPECT_EQ(rig.undo.count, 0);
            continue;
        }
        ASSERT_EQ(rig.undo.count, 1);
        EXPECT_EQ(rig.undo.GetUndoRecord()->label, c.step);
        EXPECT_NE(rig.undo.Execute(kDirectionUndo, rig.doc), 0u);
        ExpectSameDocument(before, Snapshot(rig.doc));
    }
}

// An index that names nothing, a move onto itself or a missing vector layer
// changes, records and marks nothing.
TEST(ListEdits, NothingToEditLeavesTheDocumentAlone)
{
    const TEditCase cases[] = {
        {"move layer onto itself", [](TListRig& r) { return MoveLayer(r.doc, &r.undo, 1, 1); }, 0, nullptr},
        {"move missing layer", [](TListRig& r) { return MoveLayer(r.doc, &r.undo, 7, 1); }, 0, nullptr},
        {"activate the active layer", [](TListRig& r) { return ActivateLayer(r.doc, 2); }, 0, nullptr},
        {"hide missing layer", [](TListRig& r) { return ToggleLayerShown(r.doc, &r.undo, -1); }, 0, nullptr},
        {"hide others of a missing layer", [](TListRig& r) { return ToggleOtherLayersShown(r.doc, 4); }, 0, nullptr},
        {"move missing object", [](TListRig& r) { return MoveObject(r.doc, &r.undo, 0, 3); }, 0, nullptr},
        {"unlock an unlocked layer",
         [](TListRig& r) {
             SetLayerFlag(r.doc, &r.undo, 0, &TMangaLayerProp::locked, false);
             SetLayerFlag(r.doc, &r.undo, 9, &TMangaLayerProp::locked, true);
             return kChangeNone;
         },
         0, nullptr},
        {"move fill onto itself", [](TListRig& r) { return MoveFill(r.doc, &r.undo, 1, 1); }, 0, nullptr},
        {"objects of a raster layer",
         [](TListRig& r) {
             r.doc.SetActiveLayer(0);
             r.doc.modified = false;
             return ToggleObjectShown(r.doc, &r.undo, 0, false) | DeleteCurrentFill(r.doc, &r.undo) |
                    EditVectorObject(r.doc, &r.undo, 0, 0, "x", [](CMangaVector&) {});
         },
         0, nullptr},
        {"fills of a locked layer",
         [](TListRig& r) {
             r.doc.GetLayer(2)->prop.locked = true;
             return ToggleFillEnabled(r.doc, &r.undo, 0) | MoveFill(r.doc, &r.undo, 0, 1) |
                    ReshapeFillGradient(r.doc, &r.undo, 1, TFillerGradient()) | DeleteCurrentFill(r.doc, &r.undo);
         },
         0, nullptr},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        TListRig rig;
        EXPECT_EQ(c.run(rig), kChangeNone);
        EXPECT_FALSE(rig.doc.modified);
        EXPECT_EQ(rig.undo.count, 0);
    }
}

}  // namespace
}  // namespace vorn
