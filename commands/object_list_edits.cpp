/*
 * Reorders the objects of the active vector layer or flips their visibility, then rebuilds the
 * layer's picture; only the reordering pushes an undo step.
 */
#include "commands/object_list_edits.h"

#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "commands/unrecorded_edit.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

uint32_t MoveObject(CMangaEngine& document, CMangaUndo* undo, int from, int to)
{
    int layerIndex = -1;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    if (!layer || from == to || !layer->objects.Get(from) || !layer->objects.Get(to)) return kChangeNone;
    if (undo) undo->PushVectorOrder(layerIndex, to, from, "Vector (Insert)");
    // The flags are a list of their own and must move alike, or the selection would stay at the
    // old positions.
    layer->objects.flags.MoveItem(to, from);
    layer->objects.MoveItem(to, from);
    layer->UpdateVectorImage();
    document.modified = true;
    return kChangeObjects;
}

uint32_t ToggleObjectShown(CMangaEngine& document, CMangaUndo* undo, int index, bool others)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer || !layer->objects.Get(index)) return kChangeNone;
    for (int i = 0; i < layer->objects.count; ++i) {
        CMangaVector* object = layer->objects.Get(i);
        // With index 1 of three objects, `others` false flips only object 1, and true flips 0 and
        // 2.
        if ((i != index) == others) object->prop.visible = !object->prop.visible;
    }
    layer->UpdateVectorImage();
    NoteUnrecordedEdit(document, undo);
    document.InvalidateAll();
    return kChangeObjects;
}

}  // namespace vorn
