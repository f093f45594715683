/*
 * Puts vector objects, their properties, order and fill styles back on undo and redo, and records
 * the steps that make this possible. A push fills a record with layer and object index plus the
 * old state. Later FindVectorUndoRule picks the rule for the record's kind: its fits check runs
 * first, its reverse function then captures the present state for redo, and its apply function
 * changes the document last. Reverse and apply functions dereference layers and objects without
 * testing them, so they depend on that order. Where an apply function needs copies, it makes them
 * before touching the document, so running out of memory leaves it unchanged.
 */
#include <memory>

#include "document/edit_change.h"
#include "document/manga_engine.h"
#include "document/object_copies.h"
#include "document/undo_history.h"
#include "document/undo_rules.h"

namespace vorn {

namespace {

// A copy of an object bound to a document; null when memory for its
// picture ran out. It stands for the same object, so an object put back by
// undo or redo is still the one a copy on the clipboard names.
std::unique_ptr<CMangaVector> CopyObject(const CMangaVector& object, const TCanvasInfo* document)
{
    auto copy = std::make_unique<CMangaVector>();
    if (!copy->Assign(object, document)) return nullptr;
    // Set by hand after Assign, so that the copy answers to the same identity as its source.
    copy->identity = object.identity;
    return copy;
}

// Null both when there is no layer at the index and when the layer is of another kind, so a record
// whose index now points at a pixel layer fails its fits check instead of being applied.
CMangaLayer* VectorLayer(const CMangaEngine& e, int index)
{
    CMangaLayer* layer = e.layers.Get(index);
    return layer && layer->kind == kLayerVector ? layer : nullptr;
}

// Reads value1 as the layer and value2 as the object's index in it, the layout BeginObjectStep
// writes. Null if either lookup fails.
CMangaVector* ObjectAt(const CMangaEngine& e, const TUndoData& r)
{
    const CMangaLayer* layer = VectorLayer(e, r.value1);
    return layer ? layer->objects.Get(r.value2) : nullptr;
}

// The shared endings: C after a change of objects in place, D after one was
// added or removed.
uint32_t EndingC(const TUndoContext& c)
{
    RerenderVectorLayers(c);
    RedrawView(c);
    return kChangeObjects;
}

// Unlike EndingC, this also marks the layer changed and invalidates the whole document before the
// views are redrawn.
uint32_t EndingD(CMangaLayer& layer, const TUndoContext& c)
{
    layer.MarkChanged();
    c.engine.InvalidateAll();
    RerenderVectorLayers(c);
    RedrawView(c);
    return kChangeObjects;
}

// After an object changed in place: its thumbnails, the layer's caches.
uint32_t FinishObject(CMangaVector& object, const TUndoData& r, const TUndoContext& c)
{
    object.RedrawThumbnail();
    // The lookup needs no null test: the record passed its fits check, and no caller changes the
    // layer list in between.
    VectorLayer(c.engine, r.value1)->Update();
    return EndingC(c);
}

// Enough by itself for order steps, where the record holds both positions and the mode decides
// which is the target.
bool ReverseIndices(const TUndoData& r, TUndoData& out, const TUndoContext&)
{
    CopyRecordValues(r, out);
    return true;
}

// ---- Kind 14: object changed ---------------------------------------------------

bool FitsChange(const TUndoData& r, int, const CMangaEngine& e) { return ObjectAt(e, r) && r.object; }

// Must run before the record is applied, since it copies the object as it stands now, which is
// what redo has to bring back. False means the copy failed.
bool ReverseWithObject(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    ReverseIndices(r, out, c);
    out.object = CopyObject(*ObjectAt(c.engine, r), &c.engine);
    return out.object != nullptr;
}

uint32_t ApplyChange(const TUndoData& r, int, const TUndoContext& c)
{
    // The record keeps its own object and only a copy goes into the document, so later edits can't
    // reach the record.
    std::unique_ptr<CMangaVector> restored = CopyObject(*r.object, &c.engine);
    if (!restored) return kApplyNoMemory;
    CMangaVector* object = ObjectAt(c.engine, r);
    // The content is exchanged inside the existing object, which keeps its place in the list. The
    // replaced content goes away with the local copy.
    object->SwapContent(*restored);
    return FinishObject(*object, r, c);
}

// ---- Kinds 15 and 16: object added or deleted ------------------------------------

bool Inserts(const TUndoData& r, int mode) { return (r.kind == kUndoVectorAdd) == (mode == kDirectionRedo); }

// An added object is inserted on redo and removed on undo; a deleted one is inserted on undo and
// removed on redo. Removal needs only an existing object, insertion needs a copy and room in the
// list.
bool FitsAddDelete(const TUndoData& r, int mode, const CMangaEngine& e)
{
    if (!Inserts(r, mode)) return ObjectAt(e, r) != nullptr;
    const CMangaLayer* layer = VectorLayer(e, r.value1);
    // An index equal to the count is allowed and appends: with 3 objects, 0 to 3 are valid places.
    return layer && r.object && r.value2 >= 0 && r.value2 <= layer->objects.count &&
           layer->objects.count < kMaxVectorObjects;
}

// Undoing an add removes the object, so redo needs a copy of it. Undoing a delete brings the
// object back, and redo then removes it by index alone.
bool ReverseAddDelete(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    return r.kind == kUndoVectorAdd ? ReverseWithObject(r, out, c) : ReverseIndices(r, out, c);
}

uint32_t ApplyAddDelete(const TUndoData& r, int mode, const TUndoContext& c)
{
    CMangaLayer* layer = VectorLayer(c.engine, r.value1);
    auto& list = layer->objects;
    if (Inserts(r, mode)) {
        // Copied before the list grows, so a failure leaves no empty slot behind.
        std::unique_ptr<CMangaVector> copy = CopyObject(*r.object, &c.engine);
        if (!copy) return kApplyNoMemory;
        InsertListItem(list, r.value2);
        list.items[r.value2].swap(copy);
    } else {
        RemoveListItem(list, r.value2);
        // Selects the object before the removed one: after removing index 2, index 1 is selected.
        if (list.count > 0) list.SelectOnly(r.value2 - 1);
    }
    // The layer window, redrawn right after this step, pictures the layer
    // from its caches.
    layer->Update();
    return EndingD(*layer, c);
}

// ---- Kinds 17 and 18: properties and order ---------------------------------------

bool FitsObject(const TUndoData& r, int, const CMangaEngine& e) { return ObjectAt(e, r) != nullptr; }

bool ReverseProp(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    ReverseIndices(r, out, c);
    // The record holds the old properties, so the present ones are saved here before ApplyProp
    // overwrites them.
    out.objectProp = ObjectAt(c.engine, r)->prop;
    return true;
}

uint32_t ApplyProp(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaVector* object = ObjectAt(c.engine, r);
    object->prop = r.objectProp;
    return FinishObject(*object, r, c);
}

bool FitsOrder(const TUndoData& r, int, const CMangaEngine& e)
{
    const CMangaLayer* layer = VectorLayer(e, r.value1);
    // Both positions must exist, because undo takes the object from one and redo from the other.
    return layer && layer->objects.Get(r.value2) && layer->objects.Get(r.value3);
}

uint32_t ApplyOrder(const TUndoData& r, int mode, const TUndoContext& c)
{
    CMangaLayer* layer = VectorLayer(c.engine, r.value1);
    auto& list = layer->objects;
    // For an object moved from 1 to 3, value2 is 3 and value3 is 1: undo moves it from 3 to 1,
    // redo from 1 to 3.
    const int to = mode == kDirectionUndo ? r.value3 : r.value2, from = mode == kDirectionUndo ? r.value2 : r.value3;
    // The flags are a list of their own, so they take the same move as the objects to stay matched
    // by index.
    list.flags.MoveItem(to, from);
    list.MoveItem(to, from);
    list.SelectOnly(to);
    // Objects drawn in another order give the layer another picture.
    layer->Update();
    return EndingC(c);
}

// ---- Kinds 19 and 20: selected objects moved or rotated --------------------------

bool FitsListed(const TUndoData& r, int, const CMangaEngine& e)
{
    const CMangaLayer* layer = VectorLayer(e, r.value1);
    if (!layer) return false;
    // The listed indices and the copies are checked separately, since FinishListed uses the former
    // and the swap the latter.
    for (int32_t index : r.indices) {
        if (!layer->objects.Get(index)) return false;
    }
    return FitsObjectCopies(r.objects, e);
}

// Selects exactly the listed objects and redraws them.
uint32_t FinishListed(const TUndoData& r, const TUndoContext& c)
{
    CMangaLayer* layer = VectorLayer(c.engine, r.value1);
    for (int32_t index : r.indices) layer->objects.Get(index)->RedrawThumbnail();
    layer->SetSelection(r.indices);
    layer->Update();
    return EndingC(c);
}

// A move or a turn keeps the objects whole as they were and puts them back:
// moved or turned back, their points would agree only to rounding, and no
// move back undoes the snap the tools give them as they land.
bool ReverseListed(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    ReverseIndices(r, out, c);
    // Copies just the listed objects, as they are before the undo. False when a copy could not be
    // made.
    return CopyObjects(*VectorLayer(c.engine, r.value1), r.value1, &r.indices, out.objects);
}

uint32_t ApplyListed(const TUndoData& r, int, const TUndoContext& c)
{
    std::vector<TObjectCopy> objects;
    // All copies are made before the first swap, so a failure can't leave some objects restored
    // and others not. The recorded distances and angle are not used here.
    if (!CopyObjectCopies(r.objects, c.engine, objects)) return kApplyNoMemory;
    SwapObjectCopies(objects, c.engine);
    return FinishListed(r, c);
}

// ---- Kinds 21 and 23: fill styles ---------------------------------------------------

bool FitsFiller(const TUndoData& r, int, const CMangaEngine& e) { return ObjectAt(e, r) && r.filler; }

bool ReverseFiller(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    ReverseIndices(r, out, c);
    out.filler = std::make_unique<CFiller>();
    // The fill style is copied from the object before ApplyFiller replaces it.
    out.filler->Assign(ObjectAt(c.engine, r)->filler);
    return true;
}

uint32_t ApplyFiller(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaVector* object = ObjectAt(c.engine, r);
    object->filler.Assign(*r.filler);
    return FinishObject(*object, r, c);
}

uint32_t ApplyFillerOrder(const TUndoData& r, int mode, const TUndoContext& c)
{
    CMangaVector* object = ObjectAt(c.engine, r);
    auto& entries = object->filler.entries;
    // MoveItem takes the target first. For an entry moved from 2 to 0, value3 is 0 and value4 is
    // 2: undo calls MoveItem(2, 0), redo MoveItem(0, 2).
    if (mode == kDirectionUndo)
        entries.MoveItem(r.value4, r.value3);
    else
        entries.MoveItem(r.value3, r.value4);
    entries.SetCurrent(0);
    return FinishObject(*object, r, c);
}

const TUndoRule kChangeRule{FitsChange, ReverseWithObject, ApplyChange};
const TUndoRule kAddDeleteRule{FitsAddDelete, ReverseAddDelete, ApplyAddDelete};
const TUndoRule kPropRule{FitsObject, ReverseProp, ApplyProp};
const TUndoRule kOrderRule{FitsOrder, ReverseIndices, ApplyOrder};
const TUndoRule kListedRule{FitsListed, ReverseListed, ApplyListed};
const TUndoRule kFillerRule{FitsFiller, ReverseFiller, ApplyFiller};
const TUndoRule kFillerOrderRule{FitsObject, ReverseIndices, ApplyFillerOrder};

// The indices come out in ascending order; the list is empty when nothing is selected.
std::vector<int32_t> SelectedIndices(const CMangaLayer& layer)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < layer.objects.count; ++i) {
        if (layer.objects.IsSelected(i)) indices.push_back(i);
    }
    return indices;
}

}  // namespace

// The rules are constants of this program, so the caller must not free the pointer. Null lets a
// kind that isn't about vector objects be told apart.
const TUndoRule* FindVectorUndoRule(int kind)
{
    switch (kind) {
    case kUndoVectorChange: return &kChangeRule;
    case kUndoVectorAdd:
    case kUndoVectorDelete: return &kAddDeleteRule;
    case kUndoVectorProp: return &kPropRule;
    case kUndoVectorOrder: return &kOrderRule;
    case kUndoVectorMove:
    case kUndoVectorRotate: return &kListedRule;
    case kUndoFiller: return &kFillerRule;
    case kUndoFillerOrder: return &kFillerOrderRule;
    default: return nullptr;
    }
}

// ---- Push operations ------------------------------------------------------------------

namespace {

// The caller adds what its kind needs to the returned record, then calls EndStep.
TUndoData& BeginObjectStep(CMangaUndo& undo, TUndoKind kind, int layer, int index, const std::string& label)
{
    TUndoData& r = BeginRecord(undo, kind, label);
    r.value1 = layer;
    r.value2 = index;
    return r;
}

}  // namespace

void CMangaUndo::PushVectorChange(const CMangaVector& object, int layer, int index, const std::string& label)
{
    // Call this before the object is edited, as it copies the present state. A failed copy travels
    // on as null and is handled by the other overload.
    PushVectorChange(CopyObject(object, object.document), layer, index, label);
}

void CMangaUndo::PushVectorChange(std::unique_ptr<CMangaVector> before, int layer, int index, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoVectorChange, layer, index, label);
    r.object = std::move(before);
    // Without the old object there is nothing to undo with, so EndStep is told that the step is
    // incomplete.
    EndStep(r.object != nullptr);
}

// No copy is kept: undo only removes the object, and ReverseAddDelete copies it at that moment for
// redo.
void CMangaUndo::PushVectorAdd(int layer, int index, const std::string& label)
{
    BeginObjectStep(*this, kUndoVectorAdd, layer, index, label);
    EndStep();
}

// Needs the object while it still exists, with the index it has in the list, since undo inserts it
// there again.
void CMangaUndo::PushVectorDelete(const CMangaVector& object, int layer, int index, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoVectorDelete, layer, index, label);
    r.object = CopyObject(object, object.document);
    EndStep(r.object != nullptr);
}

// The properties passed in must be those from before the change, because undo writes them back as
// they are.
void CMangaUndo::PushVectorProp(const TMangaVectorProp& prop, int layer, int index, const std::string& label)
{
    BeginObjectStep(*this, kUndoVectorProp, layer, index, label).objectProp = prop;
    EndStep();
}

void CMangaUndo::PushVectorOrder(int layer, int newIndex, int oldIndex, const std::string& label)
{
    BeginObjectStep(*this, kUndoVectorOrder, layer, newIndex, label).value3 = oldIndex;
    EndStep();
}

void CMangaUndo::PushVectorMove(const CMangaLayer& layer, int layerIndex, int current, double dx, double dy,
                                std::vector<TObjectCopy> before, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoVectorMove, layerIndex, current, label);
    r.real1 = dx;
    r.real2 = dy;
    // The selection is read at the time of the call, so it must still be the set of objects that
    // moved; undo and redo select these again.
    r.indices = SelectedIndices(layer);
    r.objects = std::move(before);
    EndStep();
}

void CMangaUndo::PushVectorRotate(const CMangaLayer& layer, int layerIndex, int current, double angle, double cx,
                                  double cy, std::vector<TObjectCopy> before, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoVectorRotate, layerIndex, current, label);
    r.real1 = angle;
    r.real2 = cx;
    r.real3 = cy;
    r.indices = SelectedIndices(layer);
    // Takes over the copies made before the turn. Undo restores from these, not from the angle and
    // centre.
    r.objects = std::move(before);
    EndStep();
}

void CMangaUndo::PushFiller(const CMangaVector& object, int layer, int index, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoFiller, layer, index, label);
    r.filler = std::make_unique<CFiller>();
    // Copies the object's present fill style, so the call has to come before the change.
    r.filler->Assign(object.filler);
    EndStep();
}

void CMangaUndo::PushFillerOrder(int layer, int index, int newPosition, int oldPosition, const std::string& label)
{
    TUndoData& r = BeginObjectStep(*this, kUndoFillerOrder, layer, index, label);
    // Value2 already holds the object's index, so the entry's positions go into value3 and value4,
    // one field further than in PushVectorOrder.
    r.value3 = newPosition;
    r.value4 = oldPosition;
    EndStep();
}

}  // namespace vorn
