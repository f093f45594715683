#include "commands/selection_move_commit.h"

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/layer_move.h"
#include "commands/selection_frame.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/tile_shortage.h"

namespace vorn {

namespace {

// The selection mask shifted by (dx, dy) within the canvas, made apart;
// false when memory for it ran out. A mask shifted wholly off the canvas
// blits nothing and leaves no selection.
bool ShiftedMask(const CImageTile8& mask, int32_t dx, int32_t dy, CImageTile8& moved)
{
    TBltDesc8 add;
    add.mode = kBlitAdd;
    const uint64_t shortages = TileShortageCount();
    if (!moved.Resize(mask.width, mask.height)) return false;
    static_cast<void>(moved.BlendTile(add, dx, dy, mask));
    if (TileShortageCount() != shortages) return false;
    moved.ReleaseEmptyTiles();
    return true;
}

// Puts the shifted mask in and rebuilds the selection's outline and caches.
void ShiftSelection(CMangaEngine& document, CMangaSelect& selection, CImageTile8& moved)
{
    selection.mask.Swap(moved);
    selection.ants.Build(selection.mask);
    SettleMovedSelectionKind(selection);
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
        return kChangeLayerContent | kChangeSelection;
    }
    const NRECT changed = view.GetMoveUndoRect();
    const bool shifts = view.IsMove() && target.selection;
    // The selection moves along, whole: without memory for it or for the
    // step's copies the pixels stay where they were lifted from.
    CImageTile8 moved;
    const bool recorded =
        shifts ? ShiftedMask(target.selection->mask, dx, dy, moved) &&
                     undo->PushMoveSelected(layer, target.layerIndex, *target.selection, changed, "Move Selected")
               : undo->PushCopySelected(layer, target.layerIndex, changed, "Copy Selected");
    if (!recorded) {
        view.DropFloating();
        ReportNoMemory(context);
        NotifyLayerChanged(target.document, &layer);
        return kChangeLayerContent | kChangeSelection;
    }
    // Laying the pixels down may need tiles the layer has not got.
    const bool stands = ChangeWholeOrTakeBack(context, *target.document, [&] { view.CommitFloating(); });
    if (stands && shifts) ShiftSelection(*target.document, *target.selection, moved);
    NotifyLayerChanged(target.document, &layer);
    return kChangeLayerContent | kChangeSelection;
}

}  // namespace vorn
