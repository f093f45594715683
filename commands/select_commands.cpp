/*
 * Changes the selection as a whole, or the canvas by it. The mask commands go through
 * BeginSelectionEdit, record the old mask, change it, and only then bring outline, kind and
 * listeners into line with the new mask. Clearing, filling and inverting work on the mask in
 * place, while the rectangle is drawn in a separate image that FinishMask puts in place. Trimming
 * replaces the canvas and so records a copy of the whole document instead of a mask.
 */
#include "commands/select_commands.h"

#include "commands/edit_change.h"
#include "commands/mask_ops.h"
#include "commands/selection_frame.h"
#include "commands/whole_edit.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "document/whole_document_change.h"
#include "foundation/tile_shortage.h"
#include "foundation/ui_text_id.h"
#include "platform/system_hooks.h"

namespace vorn {

void EditSelectClear(CEditContext& context)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    // Recorded while the mask still holds its old values; after Clear there would be nothing left
    // to bring back.
    PushSelectionStep(edit, WholeCanvas(edit), "Select (Clear)");
    edit.selection->Clear();
    edit.selection->state = kSelectNone;
    NotifySelectionCleared(edit.target.document, edit.selection);
}

void EditSelectAll(CEditContext& context)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    const NRECT canvas = WholeCanvas(edit);
    PushSelectionStep(edit, canvas, "Select (All)");
    // On failure the return skips outline, kind and notification, so these keep describing the
    // mask from before.
    if (!ChangeWholeOrTakeBack(context, *edit.target.document, [&] { edit.selection->mask.Fill(255); })) return;
    edit.selection->ants.BuildRect(edit.selection->mask, 0, 0, canvas.width, canvas.height);
    edit.selection->state = kSelectAll;
    NotifySelectionFilled(edit.target.document, edit.selection);
}

void EditSelectInverse(CEditContext& context)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    const NRECT canvas = WholeCanvas(edit);
    PushSelectionStep(edit, canvas, "Select (Inverse)");
    // Partial values are mirrored, not cut to full or none: 200 becomes 55, and 0 becomes 255.
    if (!ChangeWholeOrTakeBack(context, *edit.target.document,
                               [&] { static_cast<void>(ApplyPixelOp(edit.selection->mask, kPixelOpNot, 0)); }))
        return;
    edit.selection->ants.Build(edit.selection->mask);
    edit.selection->state = kSelectShape;
    // The whole canvas is reported because areas without tiles change as well.
    NotifySelectionRectChanged(edit.target.document, edit.selection, canvas.x, canvas.y, canvas.width,
                               canvas.height);
}

void EditSelectToRect(CEditContext& context, const TProgressProc&)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    // Taken only after BeginSelectionEdit, which refuses while the flag is set; the other way
    // round the command would block itself.
    CEngineBusyScope busy;
    const char* label = "Select (to Rect)";
    CMangaSelect& selection = *edit.selection;
    // Nothing selected stays nothing: a rectangle kind over an empty mask
    // would offer commands a rectangle that is not there.
    if (!HasContent(selection.mask)) {
        PushSelectionStep(edit, WholeCanvas(edit), label);
        selection.Clear();
        NotifySelectionCleared(edit.target.document, &selection);
        return;
    }
    // Read from the old mask, which FinishMask replaces below; the outline and the notification
    // still need these numbers. Selected pixels at x 10 to 19 and y 5 to 7 give a rectangle at
    // (10, 5), 10 wide and 3 high.
    const NRECT bounds = selection.mask.GetOpaqueBounds8();
    // Taken before the new mask gets its first tile, so that a shortage during the drawing shows
    // up in the count given to FinishMask.
    const uint64_t shortages = TileShortageCount();
    CImageTile8 rect;
    TSpanOp fill;
    fill.mode = kFillMix;
    fill.opacity = 255;
    fill.value = 255;
    if (rect.Resize(selection.mask.width, selection.mask.height))
        rect.SpanFillRect(fill, bounds.x, bounds.y, bounds.width, bounds.height);
    if (!FinishMask(context, edit, rect, shortages, WholeCanvas(edit), label)) return;
    selection.ants.BuildRect(selection.mask, bounds.x, bounds.y, bounds.width, bounds.height);
    selection.state = kSelectRect;
    NotifySelectionRectChanged(edit.target.document, &selection, bounds.x, bounds.y, bounds.width,
                               bounds.height);
}

uint32_t EditTrimToSelection(CEditContext& context, const TProgressProc& progress)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return 0;
    CEngineBusyScope busy;
    const NRECT bounds = GetValueBounds(edit.selection->mask, 0, false);
    if (!FitsImageLimit(bounds.width, bounds.height)) return 0;
    // Remembered before the canvas is resized, so that the decision below rests on the kind the
    // selection had when the command began.
    const bool wasRect = edit.selection->state == kSelectRect;
    CMangaEngine& document = *edit.target.document;
    auto before = ChangeWholeDocument(document, progress, [&] { return document.ResizeCanvasToRect(bounds, progress); });
    // No copy of the old document means the trim did not happen, so there is nothing to record.
    if (!before) {
        context.ShowMessageBox(context.GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
        return 0;
    }
    // The history takes over ownership of the old document. Without a history the trim still
    // stands, but the copy is dropped.
    if (CMangaUndo* undo = context.GetUndo()) undo->PushDocument(std::move(before), "Image (Trim)");
    document.modified = true;
    if (wasRect) edit.selection->Clear();
    return kChangeCanvasSize | kChangeSelection;
}

}  // namespace vorn
