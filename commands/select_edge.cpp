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
// the new one in its place. A blur stopped part way would otherwise leave
// the mask blurred in some bands and not in others.
void EditSelectEdge(CEditContext& context, TMaskOp op, int32_t radius, const TProgressProc& progress,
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

// The Gaussian blur of the mask with the radius as its deviation, into an
// empty image of the mask's size. False when the blur stopped part way: its
// working memory or a tile ran short, or it was cancelled.
bool BlurInto(const CImageTile8& source, CImageTile8& result, int32_t radius, const TProgressProc& progress)
{
    if (!result.Resize(source.width, source.height)) return false;
    TFilterArea area;
    area.progress = progress;
    area.rect = NRECT(0, 0, source.width, source.height);
    bool blurred = false;
    return RunWhole([&] { blurred = GaussBlurTiled8(area, source, result, radius); }) && blurred;
}

}  // namespace

void EditSelectExtend(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditSelectEdge(context, GrowInto, radius, progress, "Select (Extend)");
}

void EditSelectShrink(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditSelectEdge(context, ShrinkInto, radius, progress, "Select (Shrink)");
}

void EditSelectGauss(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditSelectEdge(context, BlurInto, radius, progress, "Select (Gauss)");
}

}  // namespace vorn
