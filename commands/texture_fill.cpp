#include "commands/texture_fill.h"

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"

namespace vorn {

namespace {

// Makes every tile of the rectangle (layer coordinates), so that the paste
// cannot lose pixels for want of a tile; false when memory ran out.
template <class TTiled>
bool MakeTiles(TTiled& image, const NRECT& rect)
{
    NRECT tiles;
    tiles.Intersect(rect, NRECT(0, 0, image.width, image.height));
    if (tiles.IsEmpty()) return true;
    tiles.AlignToGrid(TTiled::kSide);
    tiles.Divide(TTiled::kSide);
    for (int32_t row = tiles.y; row < tiles.y + tiles.height; ++row) {
        for (int32_t column = tiles.x; column < tiles.x + tiles.width; ++column) {
            if (!image.GetTileChecked(column, row)) return false;
        }
    }
    return true;
}

// Pastes into a copy of the layer's image and, once that worked, records
// the old pixels and puts the copy in place: a lack of memory leaves image
// and history as they were. The tiles made for the paste cover the bounds
// of the selection's tiles; those that took no paint (under no selected
// pixel, or pasted with no ink) are let go again.
template <class TTiled, class TPaste, class TPush>
TTextureFillResult PasteIntoCopy(TTiled& image, const NRECT& area, bool makeTiles, TPaste paste, TPush push)
{
    TTiled work;
    if (!work.CopyFrom(image) || (makeTiles && !MakeTiles(work, area))) return TTextureFillResult::kNoMemory;
    paste(work);
    NRECT pasted;
    pasted.Intersect(area, NRECT(0, 0, work.width, work.height));
    if (!pasted.IsEmpty()) work.ReleaseEmptyTilesInRect(pasted.x, pasted.y, pasted.width, pasted.height);
    push(image);
    image.Swap(work);
    return TTextureFillResult::kFilled;
}

}  // namespace

TTextureFillResult EditFillTexture(CEditContext& context, const CImageTile32& texture, TTexturePasteParam param)
{
    if (IsEngineBusy()) return TTextureFillResult::kUnchanged;
    CEngineBusyScope busy;
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return TTextureFillResult::kUnchanged;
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
    if (!IsLayerEditable(layer)) return TTextureFillResult::kUnchanged;
    const char* label = "Fill (Texture)";
    const int index = target.layerIndex;
    TTextureFillResult result = TTextureFillResult::kUnchanged;
    switch (layer.kind) {
    case kLayer32:
        // With keep alpha only present tiles take paint.
        result = PasteIntoCopy(
            layer.image32, area, param.keepAlpha == 0,
            [&](CImageTile32& work) { PasteTexture32(work, area, mask, texture, param); },
            [&](const CImageTile32& old) { undo->PushLayerPixels32(old, area, index, label); });
        break;
    case kLayer8:
        result = PasteIntoCopy(
            layer.image8, area, true, [&](CImageTile8& work) { PasteTexture8(work, area, mask, texture, param); },
            [&](const CImageTile8& old) { undo->PushLayerPixels8(old, area, index, label); });
        break;
    case kLayer1:
        result = PasteIntoCopy(
            layer.image1, area, true, [&](CImageTile1& work) { PasteTexture1(work, area, mask, texture, param); },
            [&](const CImageTile1& old) { undo->PushLayerPixels1(old, area, index, label); });
        break;
    default: return TTextureFillResult::kUnchanged;
    }
    if (result == TTextureFillResult::kFilled) {
        NotifyLayerRectChanged(target.document, &layer, area.x, area.y, area.width, area.height);
    }
    return result;
}

}  // namespace vorn
