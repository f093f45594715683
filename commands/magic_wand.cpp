#include "commands/magic_wand.h"

#include "commands/command_frame.h"
#include "commands/flood_fill.h"
#include "commands/selection_frame.h"
#include "document/manga_engine.h"
#include "document/notify.h"

namespace vorn {

namespace {

// The area's marks in the work mask.
constexpr uint8_t kAreaMark = 255;

// Sizes the work mask; without memory for it the person is told.
bool SizeWork(CEditContext& context, CImageTile8& work, int32_t width, int32_t height)
{
    if (work.Resize(width, height)) return true;
    ReportNoMemory(context);
    return false;
}

// Fills the work mask from the seed in the wand's source; (ox, oy) is where
// the work mask lies on the canvas. False when nothing was filled to its
// end (seed outside, cancel, a vector layer, no layer, no memory for the
// work mask, which is told).
bool FillWandArea(CEditContext& context, const TSelectionEdit& edit, const TSelectOptions& options, int32_t x,
                  int32_t y, const TProgressProc& progress, CImageTile8& work, int32_t& ox, int32_t& oy)
{
    CMangaEngine& document = *edit.target.document;
    ox = oy = 0;
    if (options.wandReference == 0) {
        if (!SizeWork(context, work, document.width, document.height)) return false;
        const bool done =
            FloodFillComposite(document, work, x, y, kAreaMark, options.wandThreshold, progress);
        document.ClearCompositeCache();
        return done;
    }
    const CMangaLayer* layer = edit.target.layer;
    if (!layer) return false;
    ox = layer->prop.ofsx;
    oy = layer->prop.ofsy;
    const int32_t sx = x - ox, sy = y - oy;
    switch (layer->kind) {
    case kLayer32:
        if (!SizeWork(context, work, layer->image32.width, layer->image32.height)) return false;
        return FloodFillTile32(layer->image32, work, sx, sy, kAreaMark, options.wandThreshold, progress);
    case kLayer8:
        if (!SizeWork(context, work, layer->image8.width, layer->image8.height)) return false;
        return SeedFillExact8(layer->image8, work, sx, sy, kAreaMark, progress);
    case kLayer1:
        if (!SizeWork(context, work, layer->image1.width, layer->image1.height)) return false;
        return SeedFillExact1(layer->image1, work, sx, sy, kAreaMark, progress);
    default:
        return false;
    }
}

}  // namespace

void EditSelectAuto(CEditContext& context, int32_t x, int32_t y, uint8_t combineMode,
                    const TProgressProc& progress)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    CEngineBusyScope busy;
    context.BeginProgress(true);
    CImageTile8 work;
    int32_t ox, oy;
    if (!FillWandArea(context, edit, context.GetSelectOptions(), x, y, progress, work, ox, oy)) {
        context.EndProgress();
        return;
    }
    context.LockProgressCancel();
    context.BeginWaitCursor();
    CMangaSelect& selection = *edit.selection;
    const NRECT b = work.GetTileBounds();
    NRECT r = b;
    if (!r.IsEmpty()) {
        r.x += ox;
        r.y += oy;
    }
    PushSelectionStep(edit, combineMode == kCombineReplace ? WholeCanvas(edit) : r,
                      CombineLabel("Auto", combineMode));
    if (combineMode == kCombineReplace) selection.mask.FreeAllTiles();
    TBltDesc8 merge;
    merge.mode = combineMode == kCombineSubtract ? kBlitSubtract : kBlitAdd;
    selection.mask.BlendTile(merge, b.x + ox, b.y + oy, work, b.x, b.y, b.width, b.height);
    selection.state = kSelectShape;
    if (combineMode == kCombineReplace)
        edit.target.document->NotifySelectionChanged(&selection, r.x, r.y, r.width, r.height);
    else
        NotifySelectionRectChanged(edit.target.document, &selection, r.x, r.y, r.width, r.height);
    selection.ants.Build(selection.mask);
    context.EndWaitCursor();
    context.EndProgress();
}

}  // namespace vorn
