#include "commands/select_edge.h"

#include <string>

#include "commands/selection_frame.h"
#include "commands/tile_morphology.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/gauss_blur.h"

namespace vorn {

namespace {

using TMaskOp = bool (*)(const CImageTile8&, CImageTile8&, int32_t, const TProgressProc&);

// Rebuilds the outline of the changed mask and tells the document over
// both the old and the new mask's tiles: a shrink can empty tiles outside
// what is left, whose cached levels would otherwise keep showing them.
void FinishSelectionEdge(TSelectionEdit& edit, NRECT bounds)
{
    CMangaSelect& selection = *edit.selection;
    selection.ants.Build(selection.mask);
    selection.state = kSelectShape;
    bounds.Union(selection.mask.GetTileBounds());
    NotifySelectionRectChanged(edit.target.document, &selection, bounds.x, bounds.y, bounds.width, bounds.height);
}

// Works the new mask out first, so that a cancel or a lack of memory (which
// the person is told of) leaves no trace; then records the old one and puts
// the new one in its place.
void EditSelectMorphology(CEditContext& context, TMaskOp op, int32_t radius, const TProgressProc& progress,
                          const char* label)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    CEngineBusyScope busy;
    CImageTile8 result;
    bool cancelled = false;
    if (!op(edit.selection->mask, result, radius, WatchCancel(progress, cancelled))) {
        if (!cancelled) ReportNoMemory(context);
        return;
    }
    PushSelectionStep(edit, WholeCanvas(edit), label);
    const NRECT old = edit.selection->mask.GetTileBounds();
    SwapTiles(edit.selection->mask, result);
    FinishSelectionEdge(edit, old);
}

}  // namespace

void EditSelectExtend(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditSelectMorphology(context, GrowInto, radius, progress, "Select (Extend)");
}

void EditSelectShrink(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditSelectMorphology(context, ShrinkInto, radius, progress, "Select (Shrink)");
}

void EditSelectGauss(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    CEngineBusyScope busy;
    CImageTile8& mask = edit.selection->mask;
    CImageTile8 copy;
    if (!copy.CopyFrom(mask)) {
        ReportNoMemory(context);
        return;
    }
    PushSelectionStep(edit, WholeCanvas(edit), "Select (Gauss)");
    const NRECT old = mask.GetTileBounds();
    TFilterArea area;
    area.progress = progress;
    area.rect = WholeCanvas(edit);
    if (ChangeWholeOrTakeBack(context, *edit.target.document, [&] { GaussBlurTiled8(area, copy, mask, radius); }))
        FinishSelectionEdge(edit, old);
}

}  // namespace vorn
