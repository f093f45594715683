/*
 * Frames a filter's change of the active raster layer with an undo step before and a change notice
 * after. FilterBegin and FilterCommit share no stored state: each looks the target up and works
 * out the rectangle again, so layer, offset, selection and `reach` must stay the same between
 * them. FilterSwapLayer32 does both jobs itself for a filter that worked on a whole copy.
 */
#include "commands/filter_frame.h"

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

// The raster target of the frame; false while busy or without one.
bool LookUpFilterTarget(CEditContext& context, TEditTarget& target)
{
    // The lookup can succeed without a layer, so `layer` is tested before its kind is read.
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer) return false;
    return target.layer->kind != kLayerVector;
}

NRECT FilterRectOf(const TEditTarget& target)
{
    const CMangaLayer& layer = *target.layer;
    if (!IsSelectionActive(target.selection)) return NRECT(0, 0, layer.GetWidth(), layer.GetHeight());
    // The mask lies in document coordinates: bounds starting at x 64 on a layer with ofsx 10 give
    // 54, and bounds starting at 0 give -10.
    NRECT r = target.selection->mask.GetTileBounds();
    if (!r.IsEmpty()) {
        r.x -= layer.prop.ofsx;
        r.y -= layer.prop.ofsy;
    }
    return r;
}

// The filter rectangle widened to the kernel's reach; empty when the
// rectangle is.
NRECT WrittenRectOf(const TEditTarget& target, const NRECT& reach)
{
    NRECT r = FilterRectOf(target);
    // Without this test `reach` alone would turn an empty selection into a rectangle to record.
    if (!r.IsEmpty()) r.Union(reach);
    return r;
}

}  // namespace

NRECT GetFilterRect(CEditContext& context)
{
    TEditTarget target;
    return LookUpFilterTarget(context, target) ? FilterRectOf(target) : NRECT();
}

void FilterBegin(CEditContext& context, const std::string& label, const NRECT& reach)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (!undo || !LookUpFilterTarget(context, target)) return;
    const NRECT r = WrittenRectOf(target, reach);
    const CMangaLayer& layer = *target.layer;
    switch (layer.kind) {
    case kLayer32: undo->PushLayerPixels32(layer.image32, r, target.layerIndex, label); break;
    case kLayer8: undo->PushLayerPixels8(layer.image8, r, target.layerIndex, label); break;
    // Only 1-bit layers are left here, as the lookup refused vector layers.
    default: undo->PushLayerPixels1(layer.image1, r, target.layerIndex, label); break;
    }
}

void FilterCommit(CEditContext& context, const NRECT& reach)
{
    TEditTarget target;
    if (!LookUpFilterTarget(context, target)) return;
    const NRECT r = WrittenRectOf(target, reach);
    NotifyLayerRectChanged(target.document, target.layer, r.x, r.y, r.width, r.height);
}

uint32_t FilterSwapLayer32(CEditContext& context, CImageTile32& work, const std::string& label)
{
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo) || target.layer->kind != kLayer32) return kChangeNone;
    // Must precede the swap, after which `work` holds the layer's former pixels.
    undo->PushLayer(*target.layer, target.layerIndex, label);
    target.layer->image32.Swap(work);
    NotifyLayerChanged(target.document, target.layer);
    return kChangeLayerPixels;
}

}  // namespace vorn
