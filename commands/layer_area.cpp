#include "commands/layer_area.h"

#include "commands/command_frame.h"
#include "commands/tile_morphology.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

enum TAreaOp : uint8_t { kAreaExtend, kAreaShrink };

// Works the new image out first, so that a cancel leaves no trace; then
// records the old one and puts the new one in its place.
template <class TTiled>
bool ChangeArea(TTiled& image, TAreaOp op, int32_t radius, const TProgressProc& progress, CMangaUndo& undo,
                int32_t layerIndex, const char* label)
{
    TTiled result;
    const bool done = op == kAreaExtend ? GrowInto(image, result, radius, progress)
                                        : ShrinkInto(image, result, radius, progress);
    if (!done) return false;
    const NRECT whole(0, 0, image.width, image.height);
    if constexpr (TTiled::kBits == 8) {
        undo.PushLayerPixels8(image, whole, layerIndex, label);
    } else {
        undo.PushLayerPixels1(image, whole, layerIndex, label);
    }
    SwapTiles(image, result);
    return true;
}

void EditLayerArea(CEditContext& context, TAreaOp op, int32_t radius, const TProgressProc& progress)
{
    if (IsEngineBusy()) return;
    CEngineBusyScope busy;
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return;
    CMangaLayer& layer = *target.layer;
    // A hidden or locked layer is refused like by every other edit.
    if (!IsLayerEditable(layer)) return;
    const char* label = op == kAreaExtend ? "Layer (Extend)" : "Layer (Shrink)";
    bool changed = false;
    if (layer.kind == kLayer1) {
        changed = ChangeArea(layer.image1, op, radius, progress, *undo, target.layerIndex, label);
    } else if (layer.kind == kLayer8) {
        changed = ChangeArea(layer.image8, op, radius, progress, *undo, target.layerIndex, label);
    }
    if (changed) NotifyLayerChanged(target.document, &layer);
}

}  // namespace

void EditLayerExtend(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditLayerArea(context, kAreaExtend, radius, progress);
}

void EditLayerShrink(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    EditLayerArea(context, kAreaShrink, radius, progress);
}

}  // namespace vorn
