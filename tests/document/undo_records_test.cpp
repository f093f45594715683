/*
 * Each kind of undo record is pushed, undone and redone on a sample document of four layers, and
 * snapshots of the whole document are compared before and after. A table of cases pairs the push
 * with the edit it describes, and several tests run that same table to look at exact state,
 * current fill entries and object identities. Others cover records that no longer fit the
 * document, allocations that fail, the cached pictures of a vector layer and a long random
 * history. In nearly every case the push comes just before its edit, because the record must hold
 * the state that the undo gives back; adding steps and the whole-document step push afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "document/edit_change.h"
#include "document/layer_image.h"
#include "document/object_copies.h"
#include "document/undo_history.h"
#include "document/whole_document_change.h"
#include "foundation/image_transform.h"
#include "platform/system_hooks.h"
#include "recording_client.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"

namespace vorn {
namespace {

// The sample document's layers: 0 32-bit, 1 8-bit, 2 1-bit, 3 vector.
constexpr int kL32 = 0, kL8 = 1, kL1 = 2, kVec = 3;

// Every object of the document as a canvas turn keeps it.
std::vector<TObjectCopy> ObjectsOf(const CMangaEngine& e)
{
    std::vector<TObjectCopy> objects;
    // A failed copy marks the test as failed but does not stop it, so the caller still gets
    // whatever was collected up to then.
    EXPECT_TRUE(CopyEveryObject(e, objects));
    return objects;
}

// The selected objects of a layer, as the move and rotate tools keep them.
std::vector<TObjectCopy> SelectedOf(const CMangaLayer& layer, int32_t layerIndex)
{
    std::vector<TObjectCopy> objects;
    EXPECT_TRUE(CopySelectedObjects(layer, layerIndex, objects));
    return objects;
}

// The selected objects of the vector layer.
std::vector<TObjectCopy> SelectedOf(const CMangaEngine& e) { return SelectedOf(*e.GetLayer(kVec), kVec); }

// Colours only every second column of the rectangle, starting at its left edge, and leaves the
// pixels between as they were. For kRect that is x = 100, 102 and so on to 158, in rows 50 to 149.
void Paint32(CMangaEngine& e, const NRECT& r, uint32_t colour)
{
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; x += 2) e.GetLayer(kL32)->image32.SetPixel(x, y, colour);
}

// One row of the table of record kinds. The setUp result belongs to the state the undo must return
// to, while everything done in edit must be taken back by one undo and made again by one redo.
struct TKindCase {
    // Besides labelling failures, the name is compared as text by tests that leave out or pick
    // certain kinds. Renaming a case here without changing those comparisons would silently alter
    // what they cover.
    const char* name;
    std::function<void(CMangaEngine&)> setUp;  // before the first snapshot
    std::function<void(CMangaEngine&, CMangaUndo&)> edit;  // the push and its change
    uint32_t change;                                       // returned by the undo and the redo
};

// Covers x 100 to 159 and y 50 to 149, so it crosses 128 in both directions. With the 128-pixel
// tiles that the tile test below expects, a pixel record for it has to keep and restore four
// tiles.
const NRECT kRect(100, 50, 60, 100);

// The canvas operation each recorded transform code names.
constexpr int kOpOfCode[5] = {kTurnRight, kTurnLeft, kTurnHalf, kTurnMirror, kTurnUpsideDown};

// Makes a span operation that writes the given value; the other fields keep their defaults.
TSpanOp Ink(uint8_t value)
{
    TSpanOp op;
    op.value = value;
    return op;
}

// Builds the table afresh on each call. A new record kind needs an entry here to be covered by the
// tests that loop over all kinds. The edit must push exactly one step and make exactly the change
// that step describes, or the snapshot after a single undo will not match the one taken first.
std::vector<TKindCase> KindCases()
{
    auto none = [](CMangaEngine&) {};
    return {
        {"pixels 32", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // The push reads the layer's pixels inside kRect, so it must run before the painting;
             // pushed afterwards, the record would hold the green pixels and the undo would change
             // nothing.
             u.PushLayerPixels32(e.GetLayer(kL32)->image32, kRect, kL32, "Brush (Pen)");
             Paint32(e, kRect, 0xFF00FF00u);
         },
         kChangeLayerPixels},
        {"pixels 8", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerPixels8(e.GetLayer(kL8)->image8, kRect, kL8, "Brush (Pen)");
             e.GetLayer(kL8)->image8.SpanFillRect(Ink(77), kRect.x, kRect.y, kRect.width, kRect.height);
         },
         kChangeLayerPixels},
        {"pixels 1", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerPixels1(e.GetLayer(kL1)->image1, kRect, kL1, "Brush (Pen)");
             // Row 60 lies inside kRect. Odd columns are set and even ones cleared, so the row
             // ends up alternating whatever it held before.
             for (int x = kRect.x; x < kRect.x + kRect.width; ++x) e.GetLayer(kL1)->image1.SetPixel(x, 60, x & 1);
         },
         kChangeLayerPixels},
        {"select all", [](CMangaEngine& e) { e.selections.Get(0)->Clear(); },
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaSelect* s = e.selections.Get(0);
             // The old state goes into the record along with the mask, so it has to be read here,
             // before kSelectAll overwrites it. The rectangle is the whole canvas because the fill
             // changes every part of the mask.
             u.PushSelection(s->mask, NRECT(0, 0, e.width, e.height), 0, s->state, "Select (All)");
             s->mask.Fill(255);
             s->state = kSelectAll;
             s->ants.BuildRect(s->mask, 0, 0, e.width, e.height);
         },
         kChangeSelection},
        {"selection rect", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaSelect* s = e.selections.Get(0);
             u.PushSelection(s->mask, kRect, 0, s->state, "Select (-Rect)");
             for (int y = kRect.y; y < kRect.y + kRect.height; ++y)
                 for (int x = kRect.x; x < kRect.x + kRect.width; ++x) s->mask.SetPixel(x, y, 0);
             // The outline is derived from the mask, so it is rebuilt once the mask has its final
             // pixels. The selection state is left as it was in this case.
             s->ants.Build(s->mask);
         },
         kChangeSelection},
        {"whole layer", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // The layer being converted is made active before it is recorded, so that the record
             // and the conversion concern the same layer. The whole layer is kept, as its old
             // 32-bit pixels cannot be worked out from the 8-bit result.
             e.SetActiveLayer(kL32);
             u.PushLayer(*e.GetLayer(kL32), kL32, "Layer (Convert)");
             EXPECT_TRUE(e.ConvertTo8(nullptr));
         },
         kChangeLayerStack},
        {"layer added", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             int32_t at = 0;
             // The push must follow the add here, because the add reports the index the record
             // needs. The record is given no pixels at all, so the 99 at (7, 7) can only survive
             // the redo if the undo keeps the layer it takes away.
             CMangaLayer* added = e.AddLayer8(&at);
             added->image8.SetPixel(7, 7, 99);
             u.PushLayerAdd(at, "Layer (Add)");
         },
         kChangeLayerStack},
        {"layer deleted", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerDelete(*e.GetLayer(kL1), kL1, "Layer (Delete)");
             // The list and its flags are separate and matched by index, so the same position must
             // be deleted from both. The layer was copied by the push just before, since after
             // this it is gone. The layer below, index 1, then becomes the active one.
             e.layers.flags.Delete(kL1);
             e.layers.Delete(kL1);
             e.SetActiveLayer(kL1 - 1);
         },
         kChangeLayerStack},
        {"layer order", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerOrder(3, 0, "Layer (Order)");
             // The flags have to be moved with the same pair of positions as the layers, or they
             // would describe the wrong ones. The record needs only these two numbers, as
             // reordering loses no content.
             e.layers.flags.MoveItem(3, 0);
             e.layers.MoveItem(3, 0);
         },
         kChangeLayerList},
        {"layer properties", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer* l = e.GetLayer(kL8);
             u.PushLayerProp(kL8, l->prop, "Layer Property");
             l->prop.name = "ink";
             l->prop.alpha = 128;
             l->SetHalftone(kHalftoneCircle, 85);
         },
         kChangeLayerProps},
        {"combine",
         [](CMangaEngine& e) {
             e.SetActiveLayer(kL32);
             // The new layer lands at index 1, directly above kL32. Its one pixel has alpha 0x80,
             // about half, so merging blends it with what lies beneath; the two layers cannot be
             // separated again from the result, only from the recorded copies.
             e.AddLayer32(nullptr)->image32.SetPixel(150, 150, 0x80FF0000u);
         },
         [](CMangaEngine& e, CMangaUndo& u) {
             // Both layers are copied before the merge, the upper one with its index first and
             // then the lower one. CombineDown takes no index and works from the active layer, so
             // layer 1 is made active before the call.
             u.PushLayerCombine(*e.GetLayer(1), 1, *e.GetLayer(0), 0, "Layer (Combine)");
             e.SetActiveLayer(1);
             ASSERT_TRUE(e.CombineDown());
             e.SetActiveLayer(2);  // the redo must combine layer 1 all the same
         },
         kChangeLayerStack},
        {"layer moved", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // LayerExtent is measured before the move; after MoveAndTrim it would describe the
             // shifted and trimmed content instead of what the undo has to bring back.
             u.PushLayerMove(kL32, -150, 20, LayerExtent(*e.GetLayer(kL32)), "Move Layer");
             e.GetLayer(kL32)->MoveAndTrim(-150, 20);
         },
         kChangeLayerContent},
        {"selected pixels moved", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaSelect* s = e.selections.Get(0);
             // A single step covers both the layer's pixels and the selection, which is why two
             // change bits are expected back. The edit later marks (5, 5) in the mask, a point
             // outside kRect, so the selection has to be restored beyond that rectangle as well.
             EXPECT_TRUE(u.PushMoveSelected(*e.GetLayer(kL32), kL32, *s, kRect, "Move (Selected)"));
             Paint32(e, kRect, 0);
             Paint32(e, NRECT(kRect.x, kRect.y, 10, 10), 0xFFABCDEFu);
             s->mask.FreeAllTiles();
             s->mask.SetPixel(5, 5, 255);
             s->ants.Build(s->mask);
         },
         kChangeLayerPixels | kChangeSelection},
        {"selected pixels copied", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // Only layer pixels are recorded, and the selection is neither passed in nor changed.
             // The painted area, x 105 to 124 and y 50 to 79, stays inside kRect; a pixel painted
             // outside the recorded area might not be undone.
             EXPECT_TRUE(u.PushCopySelected(*e.GetLayer(kL32), kL32, kRect, "Copy (Selected)"));
             Paint32(e, NRECT(kRect.x + 5, kRect.y, 20, 30), 0xFF0000FFu);
         },
         kChangeLayerPixels},
        {"layer pair",
         [](CMangaEngine& e) {
             e.SetActiveLayer(kVec);
             ASSERT_NE(e.AddLayerVector(nullptr), nullptr);  // above it, at kVec + 1
         },
         [](CMangaEngine& e, CMangaUndo& u) {
             const int to = e.layers.GetCurrentIndex();
             CMangaLayer* from = e.GetLayer(kVec);
             u.PushLayerPair(*from, *e.GetLayer(to), kVec, to, "Paste");
             // The object is copied into the upper layer before the original is deleted, since
             // Assign reads from the original. Both layers were recorded by the push above, so one
             // undo has to take the copy away and bring the original back.
             e.AddVectorObject(e.GetLayer(to), 0)->Assign(*from->objects.Get(0), &e);
             from->objects.flags.Delete(0);
             from->objects.Delete(0);
         },
         kChangeLayerStack},
        {"object changed", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaVector* o = e.GetVectorObject(kVec, 1);
             u.PushVectorChange(*o, kVec, 1, "Vector Edit");
             o->vertices.push_back({3, 4});
             o->prop.name = "edited";
         },
         kChangeObjects},
        {"object added", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // As with an added layer, the record holds only the position. The kind and the points
             // set here must come back on redo, so the undo has to keep the object it removes.
             CMangaVector* o = e.AddVectorObject(e.GetLayer(kVec), 1);
             o->prop.kind = kVectorLine;
             o->vertices = {{1, 2}, {30, 40}};
             u.PushVectorAdd(kVec, 1, "Add (Line)");
         },
         kChangeObjects},
        {"object deleted", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer* vec = e.GetLayer(kVec);
             // The push reads the object it is given, so it must run while the object is still in
             // the list.
             u.PushVectorDelete(*vec->objects.Get(0), kVec, 0, "Delete");
             RemoveListItem(vec->objects, 0);
         },
         kChangeObjects},
        {"object properties", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaVector* o = e.GetVectorObject(kVec, 0);
             u.PushVectorProp(o->prop, kVec, 0, "Vector Property");
             o->prop.color = 0xFF336699u;
             o->prop.name = "renamed";
         },
         kChangeObjects},
        {"object order", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             auto& list = e.GetLayer(kVec)->objects;
             u.PushVectorOrder(kVec, 1, 0, "Order");
             list.flags.MoveItem(1, 0);
             list.MoveItem(1, 0);
         },
         kChangeObjects},
        {"objects moved", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer* vec = e.GetLayer(kVec);
             // The selection is set first because SelectedOf copies the selected objects and the
             // push reads the layer they are selected in. Those copies are taken before either
             // object moves.
             vec->SetSelection({0, 1});
             u.PushVectorMove(*vec, kVec, 1, 12, -5, SelectedOf(e), "Move");
             for (int i = 0; i < 2; ++i) vec->objects.Get(i)->Move(12, -5);
             // Narrowing the selection to object 0 after the move makes sure that undo and redo
             // act on both recorded objects and not on whatever happens to be selected at the
             // time.
             vec->SetSelection({0});
         },
         kChangeObjects},
        {"objects rotated", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer* vec = e.GetLayer(kVec);
             // SelectedOf and RotateSelected both go by the layer's selection, so setting it here
             // makes the copies in the record and the objects turned the same two.
             vec->SetSelection({0, 1});
             u.PushVectorRotate(*vec, kVec, 1, 0.5, 100, 200, SelectedOf(e), "Rotate");
             vec->RotateSelected(0.5, 100, 200);
         },
         kChangeObjects},
        {"fill styles", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaVector* o = e.GetVectorObject(kVec, 1);
             // The base colour and the list of entries are both changed after this push, so the
             // record has to bring back the whole fill and not merely drop the added entry.
             u.PushFiller(*o, kVec, 1, "Filler");
             o->filler.AddGradient(0, 0, 0xFF000000u, 9, 9, 0xFFFFFFFFu, 1, 0, 0);
             o->filler.baseColor = 0xFF808080u;
         },
         kChangeObjects},
        {"fill entry moved",
         [](CMangaEngine& e) {
             CMangaVector* o = e.GetVectorObject(kVec, 1);
             // Each added entry has its own colour, 1 to 4, so a wrong order shows up in the
             // snapshot. The move uses index 4, the fifth place, so the object must already have
             // at least one entry before these four.
             for (uint32_t c = 1; c <= 4; ++c) o->filler.AddGradient(c, c, c, 9, 9, c, 0, 0, 0);
         },
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushFillerOrder(kVec, 1, 4, 1, "Filler Order");
             e.GetVectorObject(kVec, 1)->filler.entries.MoveItem(4, 1);
         },
         kChangeObjects},
        {"rotate right", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // The record names the turn by a kTransform code while RotateCanvas takes a kTurn
             // operation; kOpOfCode links the two. The objects are copied before the canvas turns,
             // because the turn changes their coordinates.
             u.PushCanvasTransform(kTransformRotateRight, ObjectsOf(e), "Rotate (Right)");
             e.RotateCanvas(kTurnRight, nullptr);
         },
         kChangeCanvasSize},
        {"mirror", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushCanvasTransform(kTransformMirror, ObjectsOf(e), "Rotate (Mirror)");
             e.RotateCanvas(kTurnMirror, nullptr);
         },
         kChangeCanvasSize},
        {"whole document", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // Here the change comes before the push: ChangeWholeDocument is called with the
             // resize as a function, and its result, evaluated as an argument, is what
             // PushDocument then records.
             u.PushDocument(ChangeWholeDocument(e, nullptr, [&] { return e.ResizeCanvasAnchored(400, 250, 4, nullptr); }),
                            "Canvas Size");
         },
         kChangeCanvasSize},
        {"resolution", none,
         [](CMangaEngine& e, CMangaUndo& u) {
             // Both resolutions go into the record, the old one for the undo and 350 for the redo.
             // The halftones are refreshed only after the new value is in place.
             u.PushResolution(e.dpi, 350, "Resolution");
             e.dpi = 350;
             e.RefreshHalftones();
         },
         kChangeCanvasSize},
    };
}

// Runs `check` for every kind on the sample document, set up for the kind,
// with an empty history.
void ForEachKind(const std::function<void(const TKindCase&, CMangaEngine&, CMangaUndo&)>& check)
{
    // Each kind gets its own document and its own empty history, so no case depends on the one
    // before it. A failed ASSERT inside the check returns only from that check, so the remaining
    // kinds still run.
    for (const TKindCase& c : KindCases()) {
        SCOPED_TRACE(c.name);
        CMangaEngine e;
        BuildSampleDocument(e);
        c.setUp(e);
        CMangaUndo undo;
        check(c, e, undo);
    }
}

// Compares complete snapshots for each kind, and checks the change flags that Execute returns.
TEST(UndoRecords, UndoAndRedoOfEveryKindRestoreTheExactState)
{
    ForEachKind([](const TKindCase& c, CMangaEngine& e, CMangaUndo& undo) {
        const TDocSnapshot before = Snapshot(e);
        c.edit(e, undo);
        const TDocSnapshot after = Snapshot(e);
        // An edit without effect would let the comparisons below pass even if undo and redo did
        // nothing, so such a case is failed here.
        ASSERT_FALSE(before.exact == after.exact && before.reals == after.reals) << "the edit changed nothing";
        // The first undo runs from the record the push made; the second round runs from what the
        // undo and redo themselves left behind. A reverse that drops something can therefore pass
        // the first round and fail the second.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(undo.Execute(kDirectionUndo, e), c.change);
            ExpectSameDocument(Snapshot(e), before);
            EXPECT_EQ(undo.Execute(kDirectionRedo, e), c.change);
            ExpectSameDocument(Snapshot(e), after);
        }
        EXPECT_EQ(undo.GetRedoRecord(), nullptr);
    });
}

// What `of` gives for every object, by layer and object.
template <class Of>
auto PerObject(const CMangaEngine& e, Of of)
{
    // The element type comes from an unevaluated expression, so nothing is read from layer 0 and
    // the function also works when that layer has no objects.
    std::vector<decltype(of(*e.layers.Get(0)->objects.Get(0)))> values;
    for (int32_t i = 0; i < e.layers.count; ++i)
        for (int32_t k = 0; k < e.layers.Get(i)->objects.count; ++k)
            values.push_back(of(*e.layers.Get(i)->objects.Get(k)));
    return values;
}

// The current fill entry of every object.
std::vector<int32_t> CurrentFills(const CMangaEngine& e)
{
    return PerObject(e, [](const CMangaVector& v) { return v.filler.entries.GetCurrentIndex(); });
}

// The fill window edits, and the view shows the points of, an object's
// current fill entry: an object given back whole by an undo or redo (moved,
// turned with the canvas, its layer or document put back) keeps the entry
// it had current, not its last one. Only the undo of a fill entry's move
// makes the first entry current.
TEST(UndoRecords, ObjectsGivenBackKeepTheirCurrentFillEntry)
{
    ForEachKind([](const TKindCase& c, CMangaEngine& e, CMangaUndo& undo) {
        // The name is turned into a string so that the text is compared and not the pointer. This
        // kind is left out because its undo does make the first entry current.
        if (std::string(c.name) == "fill entry moved") return;
        // The sample's polygon, wherever the set-up has moved its layer.
        int vec = 0;
        while (e.GetLayer(vec)->kind != kLayerVector) ++vec;
        // This reference is used only up to the edit, since some kinds delete or replace the
        // object; from there on the values are read afresh through CurrentFills.
        CFiller& fill = e.GetVectorObject(vec, 1)->filler;
        for (uint32_t colour = 1; colour <= 2; ++colour) fill.AddGradient(colour, 0, colour, 9, 9, colour, 0, 0, 0);
        // Makes the first entry current although two more were just added at the end. If the last
        // entry were current, an undo that rebuilt the list and left its last entry current would
        // go unnoticed.
        fill.entries.SetCurrent(0);
        const std::vector<int32_t> before = CurrentFills(e);
        c.edit(e, undo);
        const std::vector<int32_t> after = CurrentFills(e);
        undo.Execute(kDirectionUndo, e);
        EXPECT_EQ(CurrentFills(e), before);
        undo.Execute(kDirectionRedo, e);
        EXPECT_EQ(CurrentFills(e), after);
    });
}

// The identity of every object.
std::vector<uint64_t> Identities(const CMangaEngine& e)
{
    return PerObject(e, [](const CMangaVector& v) { return v.identity; });
}

// The object clipboard names the objects it copied or cut by their
// identities: an undo or redo gives back the objects that were there, not
// others like them, or a copy taken before a canvas resize that was undone
// would paste nothing.
TEST(UndoRecords, ObjectsGivenBackAreTheObjectsThatWereThere)
{
    // For kinds that add or delete objects the two lists differ, so the undo is compared with the
    // earlier list and the redo with the later one. The second round shows that an identity also
    // survives being stored by the undo or redo itself.
    ForEachKind([](const TKindCase& c, CMangaEngine& e, CMangaUndo& undo) {
        const std::vector<uint64_t> before = Identities(e);
        c.edit(e, undo);
        const std::vector<uint64_t> after = Identities(e);
        for (int round = 0; round < 2; ++round) {
            undo.Execute(kDirectionUndo, e);
            EXPECT_EQ(Identities(e), before);
            undo.Execute(kDirectionRedo, e);
            EXPECT_EQ(Identities(e), after);
        }
    });
}

// What the person sets on an object without a step of its own, by layer and
// object: shown, and each fill entry on or off.
std::vector<std::vector<int>> UnrecordedStates(const CMangaEngine& e)
{
    std::vector<std::vector<int>> states;
    for (int32_t i = 0; i < e.layers.count; ++i) {
        for (int32_t k = 0; k < e.layers.Get(i)->objects.count; ++k) {
            const CMangaVector& o = *e.layers.Get(i)->objects.Get(k);
            // The first number is whether the object is shown, followed by one number for each
            // fill entry. An object with two entries, the first turned off, gives 1, 0, 1.
            std::vector<int> state{o.prop.visible};
            for (int32_t f = 0; f < o.filler.entries.count; ++f) state.push_back(o.filler.entries.Get(f)->enabled);
            states.push_back(state);
        }
    }
    return states;
}

// Hiding an object or turning a fill entry off records no step: an object
// hidden after it was moved, turned or turned with the canvas stays hidden
// when that step is undone or redone, and its fill entries stay on or off.
TEST(UndoRecords, ObjectsGivenBackKeepWhatNoStepRecords)
{
    for (const TKindCase& c : KindCases()) {
        // Only these four kinds change objects that stay in place. For the others, such as a
        // changed or deleted object, the test makes no claim about visibility.
        const std::string name = c.name;
        if (name != "objects moved" && name != "objects rotated" && name != "rotate right" && name != "mirror")
            continue;
        SCOPED_TRACE(name);
        CMangaEngine e;
        BuildSampleDocument(e);
        c.setUp(e);
        // The reference is used again after the edit, so a kind added to this test must leave the
        // object in its list.
        CMangaVector& polygon = *e.GetVectorObject(kVec, 1);
        for (uint32_t colour = 1; colour <= 2; ++colour) polygon.filler.AddGradient(colour, 0, colour, 9, 9, colour, 0, 0, 0);
        CMangaUndo undo;
        c.edit(e, undo);
        // These changes come after the push, so the copies in the record still have the old
        // settings. The undo must therefore give back the old position while keeping the
        // visibility and fill switches found in the document at that moment.
        e.GetVectorObject(kVec, 0)->prop.visible = false;
        polygon.filler.entries.Get(0)->enabled = 0;
        const std::vector<std::vector<int>> set = UnrecordedStates(e);
        undo.Execute(kDirectionUndo, e);
        EXPECT_EQ(UnrecordedStates(e), set);
        undo.Execute(kDirectionRedo, e);
        EXPECT_EQ(UnrecordedStates(e), set);
    }
}

// A lock is no undo step: ticked on either layer after a merge was undone,
// it leaves the redo to merge them again as the step recorded, and the undo
// after that to give back the two layers as recorded, not a third.
TEST(UndoRecords, AMergeRedoneAfterALockWasTickedMergesAsRecorded)
{
    // The loop locks the lower layer, 0, and then the upper layer, 1, each on a fresh document.
    for (const int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        CMangaEngine e;
        BuildSampleDocument(e);
        e.SetActiveLayer(kL32);
        // The pixel is fully opaque, so after the merge it must read exactly 0xFFFF0000 whatever
        // the lower layer holds there. That makes it a plain proof that the redo merged the two
        // layers.
        e.AddLayer32(nullptr)->image32.SetPixel(150, 150, 0xFFFF0000u);
        const int count = e.layers.count;
        CMangaUndo undo;
        undo.PushLayerCombine(*e.GetLayer(1), 1, *e.GetLayer(0), 0, "Layer (Combine)");
        ASSERT_TRUE(e.CombineDown());
        undo.Execute(kDirectionUndo, e);
        // Taken before the lock is ticked. The last comparison therefore expects both layers
        // unlocked again, as the step recorded them.
        const TDocSnapshot apart = Snapshot(e);
        e.GetLayer(locked)->prop.locked = true;
        EXPECT_EQ(undo.Execute(kDirectionRedo, e), kChangeLayerStack);
        // With the added layer the sample has five layers, and the merge leaves four. If the lock
        // stopped the merge there would still be five, and the next undo could bring in one layer
        // too many.
        EXPECT_EQ(e.layers.count, count - 1);
        EXPECT_EQ(e.GetLayer(0)->image32.GetPixel(150, 150), 0xFFFF0000u);
        EXPECT_EQ(undo.Execute(kDirectionUndo, e), kChangeLayerStack);
        ASSERT_EQ(e.layers.count, count);
        ExpectSameDocument(Snapshot(e), apart);
    }
}

// The rendered image of a vector layer and the thumbnail drawn from it.
std::vector<TBpp32> PictureOf(const CMangaLayer& layer)
{
    // Both images go into one list, the rendered picture first and the thumbnail after it, so a
    // single comparison catches either one being out of date.
    std::vector<TBpp32> picture;
    for (const CImage32* image : {&layer.vectorImage, &layer.thumbnail32})
        picture.insert(picture.end(), image->pixels, image->pixels + image->width * image->height);
    return picture;
}

// The layer window and the navigator picture a vector layer from its caches
// as soon as an object step is undone or redone: an object put back, taken
// away or drawn in another order shows there as it does in the view.
TEST(UndoRecords, AddedDeletedAndReorderedObjectsRedrawTheLayerPicture)
{
    using TEdit = std::function<void(CMangaEngine&, CMangaUndo&)>;
    // Covers the steps that record one object or its place as well as those that keep entire
    // layers, since each kind has to refresh the pictures by itself.
    const std::pair<const char*, TEdit> cases[] = {
        {"added",
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaVector* o = e.AddVectorObject(e.GetLayer(kVec), 2);
             o->prop.kind = kVectorRect;
             o->box.Set(150, 100, 120, 80);
             u.PushVectorAdd(kVec, 2, "Add (Brush)");
         }},
        {"deleted",
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer& vec = *e.GetLayer(kVec);
             u.PushVectorDelete(*vec.objects.Get(0), kVec, 0, "Delete");
             RemoveListItem(vec.objects, 0);
         }},
        {"deleted with the layer kept whole",
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer& vec = *e.GetLayer(kVec);
             u.PushLayer(vec, kVec, "Vector (Deletes)");
             RemoveListItem(vec.objects, 0);
         }},
        {"cut with the layer it went to",
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer& vec = *e.GetLayer(kVec);
             // Both layers are recorded as a cut and paste would do, but the edit only removes an
             // object from the vector layer, which is the one whose pictures are compared.
             u.PushLayerPair(vec, *e.GetLayer(kL32), kVec, kL32, "Cut/Paste Vector");
             RemoveListItem(vec.objects, 1);
         }},
        {"reordered",
         [](CMangaEngine& e, CMangaUndo& u) {
             CMangaLayer& vec = *e.GetLayer(kVec);
             u.PushVectorOrder(kVec, 1, 0, "Vector (Insert)");
             vec.objects.flags.MoveItem(1, 0);
             vec.objects.MoveItem(1, 0);
         }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        CMangaEngine e;
        BuildSampleDocument(e);
        e.SetThumbnailSize(150, 100);
        // This reference is read again after every undo and redo, so the test relies on the steps
        // putting content back into the same layer object, even where the layer was recorded
        // whole.
        CMangaLayer& vec = *e.GetLayer(kVec);
        vec.ResizeThumbnail();
        vec.Update();
        // Guards against comparing pictures that were never drawn: with empty caches the checks
        // further down would say nothing about redrawing.
        ASSERT_GT(vec.vectorImage.width, 1);
        ASSERT_GT(vec.thumbnail32.width, 1);
        const std::vector<TBpp32> before = PictureOf(vec);
        CMangaUndo undo;
        edit(e, undo);
        vec.Update();  // as the editing command's change notification does
        const std::vector<TBpp32> after = PictureOf(vec);
        ASSERT_NE(before, after);
        for (int round = 0; round < 2; ++round) {
            // No Update is called between here and the comparison, unlike after the edit. The undo
            // and the redo must refresh the pictures themselves.
            undo.Execute(kDirectionUndo, e);
            EXPECT_EQ(PictureOf(vec), before);
            undo.Execute(kDirectionRedo, e);
            EXPECT_EQ(PictureOf(vec), after);
        }
    }
}

// Records whose indices or copies no longer fit the document (a layer, a
// selection or an object that is gone, a layer of another depth, a list
// position past the end, an unknown code) are reported and never applied:
// the document stays as it is, and the step has no reverse to redo.
TEST(UndoRecords, RecordsThatNoLongerFitAreSkipped)
{
    using TPush = std::function<void(CMangaEngine&, CMangaUndo&)>;
    // The two helpers are captured by reference in the table below, so they must stay alive until
    // the last push has run.
    auto layer = [](CMangaEngine& e, int i) -> CMangaLayer& { return *e.GetLayer(i); };
    auto object = [](CMangaEngine& e) -> CMangaVector& { return *e.GetVectorObject(kVec, 0); };
    // Each push has one thing that does not fit, such as a depth, an index or a code, and is
    // otherwise usable. The pushes accept these records; the mismatch is found only when the step
    // is executed.
    const std::pair<const char*, TPush> cases[] = {
        {"pixels of another depth",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushLayerPixels32(layer(e, kL32).image32, kRect, kL8, "Brush"); }},
        {"pixels of a missing layer",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushLayerPixels1(layer(e, kL1).image1, kRect, 9, "Brush"); }},
        {"missing selection",
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushSelection(e.selections.Get(0)->mask, kRect, 4, kSelectShape, "Select");
         }},
        {"whole layer", [&](CMangaEngine& e, CMangaUndo& u) { u.PushLayer(layer(e, kL32), 9, "Layer"); }},
        {"added layer gone", [](CMangaEngine&, CMangaUndo& u) { u.PushLayerAdd(9, "Layer (Add)"); }},
        {"deleted layer past the end",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushLayerDelete(layer(e, kL1), 9, "Layer (Delete)"); }},
        {"layer order", [](CMangaEngine&, CMangaUndo& u) { u.PushLayerOrder(9, 0, "Layer (Order)"); }},
        {"combine without a lower layer",
         [&](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerCombine(layer(e, kL32), 0, layer(e, kL32), -1, "Layer (Combine)");
         }},
        {"combine of layers apart",
         [&](CMangaEngine& e, CMangaUndo& u) {
             // Layers 2 and 0 both exist, but they are not neighbours, so no downward merge could
             // have joined them.
             u.PushLayerCombine(layer(e, kL1), kL1, layer(e, kL32), kL32, "Layer (Combine)");
         }},
        {"layer move", [](CMangaEngine&, CMangaUndo& u) { u.PushLayerMove(-1, 5, 5, NRECT(), "Move Layer"); }},
        {"selected pixels of another depth",
         [&](CMangaEngine& e, CMangaUndo& u) {
             EXPECT_TRUE(u.PushMoveSelected(layer(e, kL32), kL8, *e.selections.Get(0), kRect, "Move (Selected)"));
         }},
        {"copied pixels of a missing layer",
         [&](CMangaEngine& e, CMangaUndo& u) {
             EXPECT_TRUE(u.PushCopySelected(layer(e, kL32), 9, kRect, "Copy (Selected)"));
         }},
        {"layer pair",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushLayerPair(layer(e, kL32), layer(e, kL8), 0, 9, "Paste"); }},
        {"object of a raster layer",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushVectorChange(object(e), kL32, 0, "Vector Edit"); }},
        {"added object gone", [](CMangaEngine&, CMangaUndo& u) { u.PushVectorAdd(kVec, 5, "Add"); }},
        {"deleted object past the end",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushVectorDelete(object(e), kVec, 5, "Delete"); }},
        {"object properties",
         [&](CMangaEngine& e, CMangaUndo& u) { u.PushVectorProp(object(e).prop, kVec, -1, "Vector Property"); }},
        {"object order", [](CMangaEngine&, CMangaUndo& u) { u.PushVectorOrder(kVec, 0, 7, "Order"); }},
        {"moved objects of a raster layer",
         [&](CMangaEngine& e, CMangaUndo& u) {
             layer(e, kVec).SetSelection({0, 1});
             u.PushVectorMove(layer(e, kVec), kL1, 1, 3, 4, SelectedOf(layer(e, kVec), kL1), "Move");
         }},
        {"rotated objects that are gone",
         [&](CMangaEngine& e, CMangaUndo& u) {
             layer(e, kVec).SetSelection({0, 1});
             u.PushVectorRotate(layer(e, kVec), kVec, 1, 0.5, 10, 10, SelectedOf(e), "Rotate");
             // Deletes one of the two recorded objects after the push, so the record fitted when
             // it was made and stops fitting only now.
             layer(e, kVec).DeleteObjects({e.GetVectorObject(kVec, 1)});
         }},
        {"fill style", [&](CMangaEngine& e, CMangaUndo& u) { u.PushFiller(object(e), kVec, 9, "Filler"); }},
        {"fill order", [](CMangaEngine&, CMangaUndo& u) { u.PushFillerOrder(kVec, 9, 1, 0, "Filler Order"); }},
        {"transform code", [](CMangaEngine& e, CMangaUndo& u) { u.PushCanvasTransform(9, ObjectsOf(e), "Rotate"); }},
        {"resolution", [](CMangaEngine&, CMangaUndo& u) { u.PushResolution(0, 300, "Resolution"); }},
    };
    for (const auto& [name, push] : cases) {
        SCOPED_TRACE(name);
        CMangaEngine e;
        BuildSampleDocument(e);
        CMangaUndo undo;
        push(e, undo);
        // Taken after the push, because one of the cases also changes the document there. The
        // failed undo must leave exactly this state.
        const TDocSnapshot before = Snapshot(e);
        const int shown = GetLastMessageBox().shownCount;
        EXPECT_EQ(undo.Execute(kDirectionUndo, e), 0u);
        EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
        ExpectSameDocument(Snapshot(e), before);
        // The skipped undo built no reverse, so there is nothing to redo: Execute returns 0 and
        // shows no second message.
        EXPECT_EQ(undo.Execute(kDirectionRedo, e), 0u);
        EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
        ExpectSameDocument(Snapshot(e), before);
    }
}

// Running out of memory is treated differently from a record that does not fit. The document stays
// as it was and a message appears, but the step keeps its place in the history, so the same undo
// or redo can be tried again.
TEST(UndoRecords, StepsWithoutMemoryChangeNothingAndStayInPlace)
{
    const std::pair<const char*, std::function<void(CMangaEngine&, CMangaUndo&)>> cases[] = {
        {"turn",
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushCanvasTransform(kTransformRotateRight, ObjectsOf(e), "Rotate (Right)");
             ASSERT_TRUE(e.RotateCanvas(kTurnRight, nullptr));
         }},
        {"whole document",
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushDocument(ChangeWholeDocument(e, nullptr, [&] { return e.ResizeCanvasAnchored(300, 200, 4, nullptr); }),
                            "Canvas Size");
         }},
        {"layer move",
         [](CMangaEngine& e, CMangaUndo& u) {
             u.PushLayerMove(kL32, -150, 20, LayerExtent(*e.GetLayer(kL32)), "Move Layer");
             ASSERT_TRUE(e.GetLayer(kL32)->MoveAndTrim(-150, 20));
         }},
    };
    for (const auto& [name, edit] : cases) {
        SCOPED_TRACE(name);
        CMangaEngine e;
        BuildSampleDocument(e);
        const TDocSnapshot original = Snapshot(e);
        CMangaUndo undo;
        edit(e, undo);
        const TDocSnapshot edited = Snapshot(e);
        for (const int direction : {kDirectionUndo, kDirectionRedo}) {
            // This is the state the document is in before the attempt: edited when about to undo,
            // original when about to redo. A failed attempt must leave it there.
            const TDocSnapshot& now = direction == kDirectionUndo ? edited : original;
            const int shown = GetLastMessageBox().shownCount;
            {
                // Allocation fails only inside this block, so the snapshots and comparisons that
                // follow have memory to work with.
                CFailingAllocation exhausted;
                EXPECT_EQ(undo.Execute(direction, e), 0u);
            }
            EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
            EXPECT_EQ(GetLastMessageBox().text, "Not enough memory");
            ExpectSameDocument(Snapshot(e), now);
            // The history holds a single step. After the failed undo it can still be undone and
            // not redone; after the failed redo it is the other way round.
            EXPECT_EQ(undo.CanUndo(), direction == kDirectionUndo);
            EXPECT_EQ(undo.CanRedo(), direction == kDirectionRedo);
            // With memory back the same step goes through.
            EXPECT_NE(undo.Execute(direction, e), 0u);
            ExpectSameDocument(Snapshot(e), direction == kDirectionUndo ? original : edited);
        }
    }
}

// The sample document with one saved step, "Earlier", in its history, and
// the count of message boxes shown before the push under test.
struct TSavedHistory {
    CMangaEngine e;
    CMangaUndo undo;
    int shown = 0;
    TSavedHistory()
    {
        BuildSampleDocument(e);
        undo.PushLayerProp(kL1, e.GetLayer(kL1)->prop, "Earlier");
        // Marks the state as saved after the push, so the history starts out unchanged. A later
        // change in IsChanged then comes from the push under test.
        undo.MarkSaved();
        shown = GetLastMessageBox().shownCount;
    }
};

// A push that finds no memory for its copy keeps no step that would undo
// the wrong thing later: it says so at once, and since the change goes
// ahead unrecorded, the earlier steps go too.
TEST(UndoRecords, PushesWithoutMemoryForTheirCopyTellAtOnceAndEmptyTheHistory)
{
    const std::pair<const char*, std::function<void(CMangaEngine&, CMangaUndo&)>> pushes[] = {
        {"layer", [](CMangaEngine& e, CMangaUndo& u) { u.PushLayer(*e.GetLayer(kL32), kL32, "Layer"); }},
        {"layer delete",
         [](CMangaEngine& e, CMangaUndo& u) { u.PushLayerDelete(*e.GetLayer(kL8), kL8, "Delete Layer"); }},
    };
    for (const auto& [name, push] : pushes) {
        SCOPED_TRACE(name);
        TSavedHistory h;
        // The names refer to the members of h itself, so shown is the count of messages from
        // before the failing push.
        auto& [e, undo, shown] = h;
        {
            CFailingAllocation exhausted;
            push(e, undo);
        }
        EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
        EXPECT_FALSE(undo.CanUndo());
        EXPECT_FALSE(undo.CanRedo());
        // The history is empty, yet the document must count as changed: the edit goes ahead
        // without a step, and no undo could lead back to the saved state.
        EXPECT_TRUE(undo.IsChanged());
        // The history works again once memory is back.
        undo.PushLayerProp(kL1, e.GetLayer(kL1)->prop, "Later");
        EXPECT_TRUE(undo.CanUndo());
    }
}

// The steps of a move copy first: without memory they record nothing and
// keep the steps held, and the move's command refuses the move.
TEST(UndoRecords, MovePushesWithoutMemoryRecordNothingAndKeepTheHistory)
{
    const std::pair<const char*, std::function<bool(CMangaEngine&, CMangaUndo&)>> pushes[] = {
        {"move selected",
         [](CMangaEngine& e, CMangaUndo& u) {
             return u.PushMoveSelected(*e.GetLayer(kL32), kL32, *e.selections.Get(0), kRect, "Move");
         }},
        {"copy selected",
         [](CMangaEngine& e, CMangaUndo& u) { return u.PushCopySelected(*e.GetLayer(kL32), kL32, kRect, "Copy"); }},
    };
    for (const auto& [name, push] : pushes) {
        SCOPED_TRACE(name);
        TSavedHistory h;
        auto& [e, undo, shown] = h;
        {
            CFailingAllocation exhausted;
            // The false result is how the caller learns that nothing was recorded, so it can
            // refuse the move before any pixel changes.
            EXPECT_FALSE(push(e, undo));
        }
        // Unlike the pushes above, these show no message themselves and leave the earlier step and
        // the saved mark alone.
        EXPECT_EQ(GetLastMessageBox().shownCount, shown);
        ASSERT_TRUE(undo.CanUndo());
        EXPECT_EQ(undo.GetUndoRecord()->label, "Earlier");
        EXPECT_FALSE(undo.IsChanged());
        // The same push with memory available succeeds, which shows that the refusal came from the
        // failed allocation and not from its arguments.
        EXPECT_TRUE(push(e, undo));
    }
}

// Shows how coarse a pixel record is: it covers whole tiles, and both the restored area and the
// change notice follow tile borders instead of the rectangle passed in.
TEST(UndoRecords, PixelUndoTouchesOnlyTheRecordedTiles)
{
    CMangaEngine e;
    BuildSampleDocument(e);
    CMangaUndo undo;
    CRecordingClient view(e);
    undo.PushLayerPixels32(e.GetLayer(kL32)->image32, NRECT(10, 10, 5, 5), kL32, "Brush (Pen)");
    Paint32(e, NRECT(10, 10, 5, 5), 0xFF123456u);
    // The pixel at (200, 150) lies in the next tile both across and down, since 128 is the border.
    // It was painted without being recorded, so the undo must leave it alone.
    Paint32(e, NRECT(200, 150, 4, 4), 0xFF654321u);  // outside the record's tile
    undo.Execute(kDirectionUndo, e);
    EXPECT_EQ(e.GetLayer(kL32)->image32.GetPixel(10, 10), 0u);
    EXPECT_EQ(e.GetLayer(kL32)->image32.GetPixel(200, 150), 0xFF654321u);
    ASSERT_EQ(view.rectChanges.size(), 1u);
    EXPECT_EQ(view.rectChanges[0].layer, kL32);
    // The recorded rectangle runs from 10 to 14 in both directions, and the notice widens it to
    // the full tile from 0 to 127.
    EXPECT_EQ(view.rectChanges[0].rect, NRECT(0, 0, 128, 128));

    // An all-zero rectangle records no step.
    undo.PushLayerPixels32(e.GetLayer(kL32)->image32, NRECT(), kL32, "Brush (Pen)");
    // The brush step has already been undone, so CanUndo would be true here only if the empty
    // rectangle had added a step.
    EXPECT_FALSE(undo.CanUndo());
}

// Random edits, undos and redos on a small document; undoing everything at
// the end gives back the first state exactly.
TEST(UndoRecords, RandomHistoryUndoesBackToTheStart)
{
    CMangaEngine e;
    // With 128-pixel tiles, 260 by 150 gives narrow leftover tiles at the right and bottom edges,
    // 4 pixels wide and 22 high.
    BuildSampleDocument(e, 260, 150);
    CMangaUndo undo;
    const TDocSnapshot start = Snapshot(e);
    std::mt19937 rng(20261212);
    // Gives a number from 0 to n - 1. As n is the divisor, it must be above 0.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
    // Finds the first layer of a kind, or -1 if there is none. It is used for the vector layer
    // too.
    auto rasterLayer = [&](uint8_t kind) {
        for (int32_t i = 0; i < e.layers.count; ++i)
            if (e.GetLayer(i)->kind == kind) return i;
        return -1;
    };
    // At most one step is pushed per turn, so 120 turns stay below the 128 steps the ring holds
    // and the first step is still there to be undone at the end.
    for (int step = 0; step < 120; ++step) {
        const int action = pick(14);
        // Values 0 and 1 undo, and 2 and 3 redo. If there is nothing to undo, 0 and 1 try a redo;
        // if that is impossible too, the value falls through to the default case and changes a
        // layer property.
        if (action < 2 && undo.CanUndo()) {
            undo.Execute(kDirectionUndo, e);
            continue;
        }
        if (action < 4 && undo.CanRedo()) {
            undo.Execute(kDirectionRedo, e);
            continue;
        }
        // Looked up again on every turn, because earlier steps may have moved, added or deleted
        // layers. A result of -1 makes the cases that need that kind do nothing.
        const int l32 = rasterLayer(kLayer32), l8 = rasterLayer(kLayer8), vec = rasterLayer(kLayerVector);
        // The corner lies on the canvas but the rectangle may reach past its edge: x 250 with
        // width 40 ends at 290 on a canvas 260 wide. Pushes and edits must both cope with that.
        const NRECT r(pick(e.width), pick(e.height), 1 + pick(40), 1 + pick(40));
        switch (action) {
        case 4:
            if (l32 < 0) break;
            undo.PushLayerPixels32(e.GetLayer(l32)->image32, r, l32, "Brush");
            for (int k = 0; k < 30; ++k)
                e.GetLayer(l32)->image32.SetPixel(r.x + pick(r.width), r.y + pick(r.height), 0xFF000000u | rng());
            break;
        case 5:
            if (l8 < 0) break;
            undo.PushLayerPixels8(e.GetLayer(l8)->image8, r, l8, "Brush");
            e.GetLayer(l8)->image8.SpanFillRect(Ink(static_cast<uint8_t>(pick(256))), r.x, r.y, r.width, r.height);
            break;
        case 6: {
            CMangaSelect* s = e.selections.Get(0);
            undo.PushSelection(s->mask, r, 0, s->state, "Select");
            for (int k = 0; k < 50; ++k) s->mask.SetPixel(r.x + pick(r.width), r.y + pick(r.height), 255);
            s->state = kSelectShape;
            s->ants.Build(s->mask);
            break;
        }
        case 7: {
            const int from = pick(e.layers.count), to = pick(e.layers.count);
            // Moving a layer to its own place would record a step that changes nothing.
            if (from == to) break;
            undo.PushLayerOrder(to, from, "Layer (Order)");
            e.layers.flags.MoveItem(to, from);
            e.layers.MoveItem(to, from);
            break;
        }
        case 8:
            if (l32 < 0) break;
            undo.PushLayerMove(l32, pick(200) - 100, pick(100) - 50, LayerExtent(*e.GetLayer(l32)), "Move Layer");
            // The offsets were drawn inside the push call, so they are read back from the new
            // record. Drawing them again would give other numbers, and the edit would no longer
            // match its step.
            e.GetLayer(l32)->MoveAndTrim(undo.GetUndoRecord()->value2, undo.GetUndoRecord()->value3);
            break;
        case 9: {
            // Limits the random additions to eight layers.
            if (e.layers.count >= 8) break;
            int32_t at = 0;
            e.AddLayer1(&at)->image1.SetPixel(pick(e.width), pick(e.height), 1);
            undo.PushLayerAdd(at, "Layer (Add)");
            break;
        }
        case 10: {
            // At least two layers are left after each deletion, so the other cases always have a
            // layer to choose.
            if (e.layers.count < 3) break;
            const int at = pick(e.layers.count);
            undo.PushLayerDelete(*e.GetLayer(at), at, "Layer (Delete)");
            e.layers.flags.Delete(at);
            e.layers.Delete(at);
            e.SetActiveLayer(at - 1);
            break;
        }
        case 11:
            if (vec < 0) break;
            // The lower limit of 1 keeps pick from dividing by zero when the vector layer has no
            // objects left.
            e.GetLayer(vec)->SetSelection({pick(std::max(e.GetLayer(vec)->objects.count, 1))});
            undo.PushVectorMove(*e.GetLayer(vec), vec, 0, pick(20) - 10, pick(20) - 10, SelectedOf(*e.GetLayer(vec), vec),
                               "Move");
            // Moves exactly the selected objects, which are the ones copied in the push, by the
            // distance read back from the record. The distances are whole numbers from -10 to 9,
            // so the casts lose nothing.
            for (int32_t i = 0; i < e.GetLayer(vec)->objects.count; ++i)
                if (e.GetLayer(vec)->objects.IsSelected(i))
                    e.GetLayer(vec)->objects.Get(i)->Move(static_cast<int>(undo.GetUndoRecord()->real1),
                                                          static_cast<int>(undo.GetUndoRecord()->real2));
            break;
        case 12:
            // Draws one of the five codes, 0 to 4, and reads it back from the record to look up
            // the matching operation. A quarter turn swaps the canvas width and height, which is
            // why the other cases read the size anew.
            undo.PushCanvasTransform(pick(5), ObjectsOf(e), "Rotate");
            e.RotateCanvas(kOpOfCode[undo.GetUndoRecord()->transformCode], nullptr);
            break;
        default: {
            const int at = pick(e.layers.count);
            CMangaLayer* l = e.GetLayer(at);
            undo.PushLayerProp(at, l->prop, "Layer Property");
            l->prop.alpha = static_cast<uint8_t>(rng());
            // The random alpha may happen to equal the old one, but the longer name makes sure
            // that each such step changes something.
            l->prop.name += "'";
            break;
        }
        }
    }
    ASSERT_LE(undo.count, 128);
    while (undo.CanUndo()) undo.Execute(kDirectionUndo, e);
    // The undos have run through every kind of step used above in mixed order, so one that
    // restored its state inexactly would show here even if it passed on its own.
    ExpectSameDocument(Snapshot(e), start);
}

}  // namespace
}  // namespace vorn
