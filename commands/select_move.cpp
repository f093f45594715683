#include "commands/select_move.h"

#include "commands/selection_frame.h"
#include "document/manga_engine.h"

namespace vorn {

void EditSelectMove(CEditContext& context, int32_t dx, int32_t dy)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    context.BeginWaitCursor();
    CMangaSelect& selection = *edit.selection;
    const NRECT canvas = WholeCanvas(edit);
    CImageTile8 copy;
    if (!copy.CopyFrom(selection.mask)) {
        context.EndWaitCursor();
        ReportNoMemory(context);
        return;
    }
    PushSelectionStep(edit, canvas, "Select (Move)");
    selection.mask.FreeAllTiles();
    TBltDesc8 place;
    place.mode = kBlitOr;
    selection.mask.BlendTile(place, dx, dy, copy, 0, 0, canvas.width, canvas.height);
    selection.mask.ReleaseEmptyTiles();
    selection.ants.Build(selection.mask);
    // A moved whole-canvas selection no longer covers the canvas, and one
    // moved wholly off it is no selection; a moved rectangle stays one.
    if (!selection.IsPresent())
        selection.state = kSelectNone;
    else if (selection.state == kSelectAll)
        selection.state = kSelectShape;
    const NRECT moved = selection.mask.GetTileBounds();
    edit.target.document->NotifySelectionChanged(&selection, moved.x, moved.y, moved.width, moved.height);
    context.RenderView();
    context.EndWaitCursor();
}

}  // namespace vorn
