/*
 * Shifts the selection mask by drawing it at an offset into an empty mask of the same size, which
 * then replaces the old one through FinishMask.
 */
#include "commands/select_move.h"

#include "commands/selection_frame.h"
#include "document/manga_engine.h"
#include "foundation/tile_shortage.h"

namespace vorn {

void EditSelectMove(CEditContext& context, int32_t dx, int32_t dy)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    // Started after the refusal check, so each exit below this line has to end the wait cursor
    // itself.
    context.BeginWaitCursor();
    CMangaSelect& selection = *edit.selection;
    const NRECT canvas = WholeCanvas(edit);
    // The moved mask is made apart and takes the selection's place only
    // when it came out whole.
    const uint64_t shortages = TileShortageCount();
    CImageTile8 moved;
    TBltDesc8 place;
    // Over an empty mask the OR simply yields the moved values.
    place.mode = kBlitOr;
    if (moved.Resize(selection.mask.width, selection.mask.height))
        static_cast<void>(moved.BlendTile(place, dx, dy, selection.mask, 0, 0, canvas.width, canvas.height));
    if (!FinishMask(context, edit, moved, shortages, canvas, "Select (Move)")) {
        context.EndWaitCursor();
        return;
    }
    // Done before the tile bounds are read, so that tiles left empty by the shift do not widen
    // them.
    selection.mask.ReleaseEmptyTiles();
    selection.ants.Build(selection.mask);
    SettleMovedSelectionKind(selection);
    const NRECT bounds = selection.mask.GetTileBounds();
    edit.target.document->NotifySelectionChanged(&selection, bounds.x, bounds.y, bounds.width, bounds.height);
    context.RenderView();
    context.EndWaitCursor();
}

}  // namespace vorn
