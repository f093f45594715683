#include "commands/layer_area.h"

#include "commands/command_frame.h"
#include "commands/tile_morphology.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

enum TAreaOp : uint8_t { kAreaExtend, kAreaShrink };

// Works the new image out first, so that a cancel or a lack of memory
// leaves no trace; then records the old one and puts the new one in its
// place. A work that stops without a cancel ran out of memory.
template <class TTiled>
TAreaResult ChangeArea(TTiled& image, TAreaOp op, int32_t radius, const TProgressProc& progress, CMangaUndo& undo,
                       int32_t layerIndex, const char* label)
{
    bool cancelled = false;
    const TProgressProc watched = WatchCancel(progress, cancelled);
    TTiled result;
    const bool done = op == kAreaExtend ? GrowInto(image, result, radius, watched)
                                        : ShrinkInto(image, result, radius, watched);
    if (!done) return cancelled ? TAreaResult::kUnchanged : TAreaResult::kNoMemory;
    const NRECT whole(0, 0, image.width, image.height);
    if constexpr (TTiled::kBits == 8) {
        undo.PushLayerPixels8(image, whole, layerIndex, label);
    } else {
        undo.PushLayerPixels1(image, whole, layerIndex, label);
    }
    SwapTiles(image, result);
    return TAreaResult::kChanged;
}

TAreaResult EditLayerArea(CEditContext& context, TAreaOp op, int32_t radius, const TProgressProc& progress)
{
    if (IsEngineBusy()) return TAreaResult::kUnchanged;
    CEngineBusyScope busy;
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return TAreaResult::kUnchanged;
    CMangaLayer& layer = *target.layer;
    // A hidden or locked layer is refused like by every other edit.
    if (!IsLayerEditable(layer)) return TAreaResult::kUnchanged;
    const char* label = op == kAreaExtend ? "Layer (Extend)" : "Layer (Shrink)";
    TAreaResult result = TAreaResult::kUnchanged;
    if (layer.kind == kLayer1) {
        result = ChangeArea(layer.image1, op, radius, progress, *undo, target.layerIndex, label);
    } else if (layer.kind == kLayer8) {
        result = ChangeArea(layer.image8, op, radius, progress, *undo, target.layerIndex, label);
    }
    if (result == TAreaResult::kChanged) NotifyLayerChanged(target.document, &layer);
    return result;
}

}  // namespace

TAreaResult EditLayerExtend(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    return EditLayerArea(context, kAreaExtend, radius, progress);
}

TAreaResult EditLayerShrink(CEditContext& context, int32_t radius, const TProgressProc& progress)
{
    return EditLayerArea(context, kAreaShrink, radius, progress);
}

}  // namespace vorn
