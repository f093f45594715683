#include "commands/texture_fill.h"

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

void EditFillTexture(CEditContext& context, const CImageTile32& texture, TTexturePasteParam param)
{
    if (IsEngineBusy()) return;
    CEngineBusyScope busy;
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return;
    CMangaLayer& layer = *target.layer;
    const CImageTile8* mask = IsSelectionActive(target.selection) ? &target.selection->mask : nullptr;
    NRECT area = mask ? mask->GetTileBounds() : NRECT();
    if (area.IsEmpty()) {
        area = NRECT(0, 0, target.document->width, target.document->height);
        mask = nullptr;
    }
    area.x -= layer.prop.ofsx;
    area.y -= layer.prop.ofsy;
    param.maskOffsetX = layer.prop.ofsx;
    param.maskOffsetY = layer.prop.ofsy;
    if (!IsLayerEditable(layer)) return;
    const char* label = "Fill (Texture)";
    switch (layer.kind) {
    case kLayer32:
        undo->PushLayerPixels32(layer.image32, area, target.layerIndex, label);
        PasteTexture32(layer.image32, area, mask, texture, param);
        break;
    case kLayer8:
        undo->PushLayerPixels8(layer.image8, area, target.layerIndex, label);
        PasteTexture8(layer.image8, area, mask, texture, param);
        break;
    case kLayer1:
        undo->PushLayerPixels1(layer.image1, area, target.layerIndex, label);
        PasteTexture1(layer.image1, area, mask, texture, param);
        break;
    default: return;
    }
    NotifyLayerRectChanged(target.document, &layer, area.x, area.y, area.width, area.height);
}

}  // namespace vorn
