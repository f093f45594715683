/*
 * Changes the layer list in place: its order, the active layer and the layers' flags. Indexes are
 * checked through GetLayer before anything changes, so a refused edit leaves document and history
 * alone. The move pushes its own undo step; ToggleLayerShown and SetLayerFlag go through
 * NoteUnrecordedEdit instead.
 */
#include "commands/layer_list_edits.h"

#include "commands/edit_change.h"
#include "commands/unrecorded_edit.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

uint32_t MoveLayer(CMangaEngine& document, CMangaUndo* undo, int from, int to)
{
    if (from == to || !document.GetLayer(from) || !document.GetLayer(to)) return kChangeNone;
    if (undo) undo->PushLayerOrder(to, from, "Layer (Insert)");
    // The flags are a list of their own beside the layers and take the same move, or they would no
    // longer line up with them.
    document.layers.flags.MoveItem(to, from);
    document.layers.MoveItem(to, from);
    document.modified = true;
    document.InvalidateAll();
    return kChangeLayerList;
}

uint32_t ActivateLayer(CMangaEngine& document, int index)
{
    if (index == document.layers.GetCurrentIndex() || !document.GetLayer(index)) return kChangeNone;
    document.SetActiveLayer(index);
    document.modified = true;
    return kChangeLayerList;
}

uint32_t ToggleLayerShown(CMangaEngine& document, CMangaUndo* undo, int index)
{
    CMangaLayer* layer = document.GetLayer(index);
    if (!layer) return kChangeNone;
    layer->prop.visible = !layer->prop.visible;
    NoteUnrecordedEdit(document, undo);
    document.InvalidateAll();
    return kChangeLayerList;
}

void SetLayerFlag(CMangaEngine& document, CMangaUndo* undo, int index, bool TMangaLayerProp::*flag, bool on)
{
    CMangaLayer* layer = document.GetLayer(index);
    if (!layer || layer->prop.*flag == on) return;
    layer->prop.*flag = on;
    NoteUnrecordedEdit(document, undo);
}

uint32_t ToggleOtherLayersShown(CMangaEngine& document, int index)
{
    if (!document.GetLayer(index)) return kChangeNone;
    for (int i = 0; i < document.layers.count; ++i) {
        CMangaLayer* layer = document.GetLayer(i);
        // A second call with the same index restores the view: with index 0, shown, hidden, shown
        // becomes shown, shown, hidden, then turns back.
        if (i != index) layer->prop.visible = !layer->prop.visible;
    }
    document.InvalidateAll();
    return kChangeLayerList;
}

}  // namespace vorn
