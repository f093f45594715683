#include "commands/selection_move_commit.h"

#include "commands/command_frame.h"
#include "commands/layer_move.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/refresh_flags.h"
#include "document/undo_history.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"

namespace vorn {

namespace {

constexpr uint32_t kMoveRefresh = UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_OBJECT_LIST | UPDATE_LAYER_LIST;

// Shifts the selection mask by (dx, dy) within the canvas and rebuilds its
// outline and caches.
void ShiftSelection(CMangaEngine& document, CMangaSelect& selection, int32_t dx, int32_t dy)
{
    CImageTile8 moved;
    if (!moved.CopyFrom(selection.mask)) return;
    selection.mask.FreeAllTiles();
    TBltDesc8 add;
    add.mode = kBlitAdd;
    selection.mask.BlendTile(add, dx, dy, moved);
    selection.mask.ReleaseEmptyTiles();
    selection.ants.Build(selection.mask);
    const NRECT bounds = selection.mask.GetTileBounds();
    document.NotifySelectionChanged(&selection, bounds.x, bounds.y, bounds.width, bounds.height);
}

}  // namespace

uint32_t EditMoveSelected(CEditContext& context, CFloatingMove& view)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer) || layer.kind == kLayerVector) return 0;
    double ox = 0, oy = 0;
    view.GetMoveOffset(ox, oy);
    const int32_t dx = RoundOffset(ox), dy = RoundOffset(oy);
    view.RestoreFloatingSource();
    if (dx == 0 && dy == 0) {
        view.CommitFloating();
        NotifyLayerChanged(target.document, &layer);
        return kMoveRefresh;
    }
    const NRECT changed = view.GetMoveUndoRect();
    const bool move = view.IsMove();
    if (move && target.selection)
        undo->PushMoveSelected(layer, target.layerIndex, *target.selection, changed, "Move Selected");
    else
        undo->PushCopySelected(layer, target.layerIndex, changed, "Copy Selected");
    view.CommitFloating();
    if (move && target.selection) ShiftSelection(*target.document, *target.selection, dx, dy);
    NotifyLayerChanged(target.document, &layer);
    return kMoveRefresh;
}

}  // namespace vorn
