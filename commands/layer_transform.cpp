/*
 * Commits a pending free transform to the active raster layer. EditLayerTransform reads the
 * geometry from the view, has it put the lifted pixels back, and picks the image by layer kind.
 * TransformLayer then records that image, erases the source area and draws the lifted pixels in
 * their new pose. The order matters: the undo step must see the restored layer, and the view's
 * floating images must outlive the drawing.
 */
#include "commands/layer_transform.h"

#include <cmath>

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/layer_pixels.h"
#include "commands/transform_image.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

const char kLabel[] = "Layer Transform";

// The whole-layer undo step, the source area erased (through the
// selection, else the floating rectangle in layer pixels), the lifted
// pixels drawn; all of it or, without memory for a tile, none of it
// (ChangeWholeOrTakeBack).
template <class TTiled>
void TransformLayer(CEditContext& context, const TEditTarget& target, TTiled& image, CMangaUndo& undo,
                    const CMangaSelect* selection, const NRECT& source, const TTiled& floating, int32_t cx,
                    int32_t cy, double angle, double kx, double ky, const TTransformPixelParam& param)
{
    const CMangaLayer& layer = *target.layer;
    // Recorded over the full image because turned or enlarged pixels can land well outside the
    // source rectangle.
    PushLayerPixels(undo, image, NRECT(0, 0, image.width, image.height), target.layerIndex, kLabel);
    static_cast<void>(ChangeWholeOrTakeBack(context, *target.document, [&] {
        // The mask is in canvas coordinates, so the layer offset is negated to place it: with ofsx
        // 10, canvas column 30 is layer column 20.
        if (selection) EraseThroughMask(image, -layer.prop.ofsx, -layer.prop.ofsy, selection->mask);
        else ClearRect(image, source);
        TransformTileImage(image, cx, cy, angle, kx, ky, floating, param);
    }));
}

}  // namespace

uint32_t EditLayerTransform(CEditContext& context, CFloatingTransform& view, bool filter)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    // The refusals here and just below come before the view is touched, so the transform stays
    // pending.
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer)) return 0;
    const NRECT floating = view.GetFloatingRect();
    double ox = 0, oy = 0, kx = 1, ky = 1;
    view.GetTransformOffset(ox, oy);
    view.GetTransformScale(kx, ky);
    const double angle = view.GetTransformAngle();
    // The destination centre in layer pixels; the offset rounds half up.
    const double cx = std::floor(ox + 0.5) + (floating.x + floating.width * 0.5) - layer.prop.ofsx;
    const double cy = std::floor(oy + 0.5) + (floating.y + floating.height * 0.5) - layer.prop.ofsy;
    // Needed on both paths: an unchanged transform ends with its pixels back in the layer, and a
    // changed one records the layer as it was before the lift.
    view.RestoreFloatingSource();
    if (!view.IsTransformChanged()) {
        view.EndTransform();
        return 0;
    }
    TTransformPixelParam param;
    param.filter = filter ? 1 : 0;
    const CMangaSelect* selection = IsSelectionActive(target.selection) ? target.selection : nullptr;
    const NRECT source(floating.x - layer.prop.ofsx, floating.y - layer.prop.ofsy, floating.width, floating.height);
    // The cast drops the half that an odd size leaves: offset 0, y 10, height 5 and ofsy 4 give
    // 8.5, so 8.
    const int32_t icx = static_cast<int32_t>(cx), icy = static_cast<int32_t>(cy);
    switch (layer.kind) {
    case kLayer32:
        TransformLayer(context, target, layer.image32, *undo, selection, source, view.GetFloating32(), icx, icy,
                       angle, kx, ky, param);
        break;
    case kLayer8:
        TransformLayer(context, target, layer.image8, *undo, selection, source, view.GetFloating8(), icx, icy,
                       angle, kx, ky, param);
        break;
    case kLayer1:
        TransformLayer(context, target, layer.image1, *undo, selection, source, view.GetFloating1(), icx, icy,
                       angle, kx, ky, param);
        break;
    default: break;
    }
    NotifyLayerChanged(target.document, &layer);
    // Only now, since the drawing read the floating images through references into the view.
    view.EndTransform();
    return kChangeLayerContent;
}

}  // namespace vorn
