/*
 * Deletes, reshapes, reorders and switches the fill entries of the current object on the active
 * vector layer. Each command finds its target through FindFillOwner and tests the entry before it
 * touches anything, so a refused edit leaves no undo step. The edits that have a step push it
 * before the change; the on/off switch notes its change afterwards instead. All successful edits
 * end in FinishFillEdit, which refreshes the pictures and supplies the returned change bits.
 */
#include "commands/fill_edits.h"

#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "commands/unrecorded_edit.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

// The current object of the active vector layer, with the indexes its
// steps record; null without one.
struct TFillOwner {
    CMangaLayer* layer = nullptr;
    CMangaVector* object = nullptr;
    int layerIndex = -1;
    int objectIndex = -1;
};

// Callers must test `object`, not `layer`: on a locked layer `layer` is already set while `object`
// is still null.
TFillOwner FindFillOwner(CMangaEngine& document)
{
    TFillOwner owner;
    owner.layer = GetActiveVectorLayer(document, &owner.layerIndex);
    // A locked layer keeps its objects' fills as they are.
    if (!owner.layer || owner.layer->prop.locked) return owner;
    owner.objectIndex = owner.layer->objects.GetCurrentIndex();
    owner.object = owner.layer->objects.Get(owner.objectIndex);
    return owner;
}

// What every fill edit ends with: the object and the layer's picture show
// the new fill.
uint32_t FinishFillEdit(CMangaEngine& document, const TFillOwner& owner)
{
    // Both pointers are used untested, so `owner` must hold an object by now.
    owner.object->UpdateThumbnail();
    owner.layer->UpdateVectorImage();
    owner.layer->Update();
    document.modified = true;
    document.InvalidateAll();
    return kChangeFills;
}

}  // namespace

uint32_t DeleteCurrentFill(CMangaEngine& document, CMangaUndo* undo)
{
    const TFillOwner owner = FindFillOwner(document);
    if (!owner.object) return kChangeNone;
    auto& entries = owner.object->filler.entries;
    if (!entries.Get(entries.GetCurrentIndex())) return kChangeNone;
    if (undo) undo->PushFiller(*owner.object, owner.layerIndex, owner.objectIndex, kFillEditLabel);
    entries.Delete(entries.GetCurrentIndex());
    return FinishFillEdit(document, owner);
}

uint32_t ReshapeFillGradient(CMangaEngine& document, CMangaUndo* undo, int index, const TFillerGradient& chosen)
{
    const TFillOwner owner = FindFillOwner(document);
    CFillerInfo* entry = owner.object ? owner.object->filler.entries.Get(index) : nullptr;
    if (!entry || entry->kind != CFillerInfo::kGradient) return kChangeNone;
    if (undo) undo->PushFiller(*owner.object, owner.layerIndex, owner.objectIndex, kFillEditLabel);
    // Copied field by field, since assigning all of `chosen` would also replace the entry's points
    // and colours.
    entry->gradient.shape = chosen.shape;
    entry->gradient.source = chosen.source;
    entry->gradient.wrap = chosen.wrap;
    return FinishFillEdit(document, owner);
}

uint32_t MoveFill(CMangaEngine& document, CMangaUndo* undo, int from, int to)
{
    const TFillOwner owner = FindFillOwner(document);
    auto* entries = owner.object ? &owner.object->filler.entries : nullptr;
    if (!entries || from == to || !entries->Holds(from) || !entries->Holds(to)) return kChangeNone;
    // The destination comes first in both calls: moving entry 0 to place 2 records and runs (2,
    // 0).
    if (undo) undo->PushFillerOrder(owner.layerIndex, owner.objectIndex, to, from, kFillMoveLabel);
    entries->MoveItem(to, from);
    return FinishFillEdit(document, owner);
}

uint32_t ToggleFillEnabled(CMangaEngine& document, CMangaUndo* undo, int index)
{
    const TFillOwner owner = FindFillOwner(document);
    CFillerInfo* entry = owner.object ? owner.object->filler.entries.Get(index) : nullptr;
    if (!entry) return kChangeNone;
    // Any non-zero value counts as on and becomes 0; 0 becomes 1.
    entry->enabled = entry->enabled ? 0 : 1;
    NoteUnrecordedEdit(document, undo);
    return FinishFillEdit(document, owner);
}

}  // namespace vorn
