/*
 * Builds a selection in two steps that share the document's range mask: a pick marks the canvas
 * pixels close in colour to a chosen one, and a later command swaps the mask into the selection as
 * an undoable edit. The mask outlives each pick, so further picks can add to it or take from it
 * until the second step empties it.
 */
#include "commands/color_range.h"

#include "commands/selection_frame.h"
#include "document/manga_engine.h"
#include "foundation/pixel.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr uint8_t kMarked = 255;
constexpr uint8_t kUnmarked = 0;

}  // namespace

void PickColorRange(CEditContext& context, int32_t x, int32_t y, const TProgressProc& progress)
{
    if (IsEngineBusy()) return;
    CMangaEngine* document = context.GetDocument();
    if (!document) return;
    CEngineBusyScope busy;
    const int32_t tolerance = context.GetSelectOptions().colorRangeTolerance;
    CImageTile8& range = document->rangeMask;
    if ((range.width != document->width || range.height != document->height) &&
        !range.Resize(document->width, document->height)) {
        ReportNoMemory(context);
        return;
    }
    if (context.NoInputKeyDown()) range.FreeAllTiles();
    const TBpp32 reference = document->GetRenderedPixel(x, y);
    uint32_t stamp = GetTickMs();
    for (int32_t py = 0; py < document->height; ++py) {
        for (int32_t px = 0; px < document->width; ++px) {
            // The tolerance itself still matches: at 10, a difference of 10 is marked and 11 is
            // skipped.
            if (PixelDifference32(reference, document->GetCompositePixel(px, py)) > tolerance) continue;
            range.PutPixel(px, py, context.IsControlDown() ? kUnmarked : kMarked, 255);
        }
        if (!ReportProgressRows(progress, stamp, py, document->height)) break;
    }
    // Reached after a cancel too, since the break leaves only the row loop.
    document->ClearCompositeCache();
}

void EditSelectRange(CEditContext& context)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    CMangaSelect& selection = *edit.selection;
    CImageTile8& range = edit.target.document->rangeMask;
    // Leaves before any undo step is pushed when the mask's size differs from the selection's.
    if (range.width != selection.mask.width || range.height != selection.mask.height) return;
    // The copy is made aside first, so that running out of memory leaves
    // the selection as it was.
    CImageTile8 picked;
    if (!picked.CopyFrom(range)) {
        ReportNoMemory(context);
        return;
    }
    // Pushed while the selection still holds its old mask; after the swap that mask sits in
    // `picked` and goes with it on return.
    PushSelectionStep(edit, WholeCanvas(edit), "Select (Range)");
    selection.mask.Swap(picked);
    selection.UpdateCaches();
    selection.ants.Build(selection.mask);
    selection.state = kSelectShape;
    range.FreeAllTiles();
}

}  // namespace vorn
