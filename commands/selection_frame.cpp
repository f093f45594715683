/*
 * Shared opening and closing steps for commands that change the selection. BeginSelectionEdit
 * fills a TSelectionEdit with the target, its selection and the undo history, and the other
 * helpers read their pointers from it unchecked, so it must have returned true first. A command
 * then builds its new mask apart and hands it to FinishMask.
 */
#include "commands/selection_frame.h"

#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/tile_shortage.h"

namespace vorn {

bool BeginSelectionEdit(CEditContext& context, TSelectionEdit& edit)
{
    if (IsEngineBusy()) return false;
    if (!LookUpEditTarget(context, edit.target)) return false;
    edit.selection = edit.target.selection;
    edit.undo = context.GetUndo();
    return edit.selection && edit.undo;
}

void PushSelectionStep(const TSelectionEdit& edit, const NRECT& rect, const std::string& label)
{
    edit.undo->PushSelection(edit.selection->mask, rect, edit.target.selectionIndex,
                             edit.selection->state, label);
}

bool FinishMask(CEditContext& context, const TSelectionEdit& edit, CImageTile8& mask, uint64_t shortages,
                const NRECT& rect, const std::string& label)
{
    if (TileShortageCount() != shortages) {
        ReportNoMemory(context);
        return false;
    }
    // The step is pushed before the swap because it reads the mask and kind still in the
    // selection. Afterwards the caller's `mask` holds the old pixels.
    PushSelectionStep(edit, rect, label);
    edit.selection->mask.Swap(mask);
    return true;
}

void SettleMovedSelectionKind(CMangaSelect& selection)
{
    // Presence is tested first, so a whole-canvas selection moved off entirely becomes none, not a
    // shape.
    if (!selection.IsPresent())
        selection.state = kSelectNone;
    else if (selection.state == kSelectAll)
        selection.state = kSelectShape;
}

NRECT WholeCanvas(const TSelectionEdit& edit)
{
    return NRECT(0, 0, edit.target.document->width, edit.target.document->height);
}

std::string CombineLabel(const char* shape, uint8_t combineMode)
{
    const char* sign = combineMode == kCombineAdd ? "+" : combineMode == kCombineSubtract ? "-" : "";
    return std::string("Select (") + sign + shape + ")";
}

uint8_t CombineValue(uint8_t combineMode) { return combineMode == kCombineSubtract ? 0 : 255; }

}  // namespace vorn
