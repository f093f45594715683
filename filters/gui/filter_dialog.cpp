#include "filters/gui/filter_dialog.h"

#include "commands/edit_change.h"
#include "commands/filter_frame.h"
#include "document/manga_engine.h"
#include "filters/gui/filter_host.h"
#include "platform/gui/form.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

// A rectangle of the layer's pixels in the pixels of a level of that scale.
NRECT ScaledRect(const NRECT& r, double scale)
{
    return NRECT(static_cast<int32_t>(r.x * scale), static_cast<int32_t>(r.y * scale),
                 static_cast<int32_t>(r.width * scale), static_cast<int32_t>(r.height * scale));
}

}  // namespace

CMangaEvent* ActiveFilterDocument()
{
    CMangaEvent* document = GetFilterHost() ? ProgramHost().ActiveController() : nullptr;
    if (!document || !document->view || !document->view->engine) return nullptr;
    return document->view->engine->GetActiveLayer() ? document : nullptr;
}

CMangaLayer* ActiveFilterLayer()
{
    CMangaEvent* document = ActiveFilterDocument();
    return document ? document->view->engine->GetActiveLayer() : nullptr;
}

bool RunFilterDialog(TForm& form, const std::function<void()>& reset, const std::function<void()>& apply)
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return false;
    IProgramHost& host = ProgramHost();
    document->view->BeginFilterPreview();
    if (reset) reset();
    const bool ok = form.ShowModal() == mrOk;
    if (ok) {
        apply();
        host.UpdateWindows(RefreshForChange(kChangeLayerContent));
    }
    // The dialog's handlers may have closed the document meanwhile.
    if ((document = ActiveFilterDocument())) document->view->EndFilterPreview();
    host.RedrawDocument();
    return ok;
}

void PreviewFilter(const TFilterKernels& kernels)
{
    PreviewFilterScaled([&](double) { return kernels; });
}

void PreviewFilterScaled(const std::function<TFilterKernels(double scale)>& make)
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    CMangaView& view = *document->view;
    view.BeginFilterPreview();
    TFilterArea area;
    GetFilterHost()->GetPreviewArea(area);
    const CMangaLayer& layer = *view.engine->GetActiveLayer();
    const TFilterKernels kernels = KernelsForLayer(make(view.previewScale), layer);
    // A kernel that writes past the area (the mosaic's whole cells) reads
    // there too: with only the visible part and its margin copied, a cell
    // cut by the window's edge would take the mean of empty pixels.
    if (kernels.reach) view.WidenFilterPreview(kernels.reach(area.rect));
    // A kernel that reads around each pixel would take the window's edge, or
    // the end of the copy, for the layer's: the layer is copied that far
    // beyond it and filtered there too.
    if (kernels.readReach > 0) {
        area.rect.Inflate(kernels.readReach, kernels.readReach);
        view.WidenFilterPreview(area.rect);
        // With a selection OK filters only the rectangle of its tiles, and
        // the Gaussian takes no tap beyond that: nor does the preview.
        if (area.mask) {
            const NRECT grown = area.rect;
            area.rect.Intersect(grown, ScaledRect(GetFilterRect(*document), view.previewScale));
        }
    }
    switch (layer.kind) {
    case kLayer32:
        if (kernels.on32) kernels.on32(area, view.preview32);
        break;
    case kLayer8:
        if (kernels.on8) kernels.on8(area, view.preview8);
        break;
    case kLayer1:
        // Below full size a 1-bit layer previews through its 8-bit level.
        if (kernels.on1 && view.previewScale >= 1.0) kernels.on1(area, view.preview1);
        break;
    default: break;
    }
    ProgramHost().RedrawDocument();
}

TFilterOutcome ApplyFilterToActiveLayer(const std::string& name, const TFilterKernels& kernels, bool cancellable)
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return TFilterOutcome::kNotApplied;
    return ApplyFilter(*document, name, kernels, cancellable);
}

}  // namespace vorn
