#include "toolpanels/texture_paste_source.h"

#include "document/manga_engine.h"
#include "toolpanels/texture_library.h"
#include "view/level_draw.h"
#include "view/manga_view.h"

namespace vorn {

bool CTexturePasteSource::Load(const std::string& texturePath)
{
    if (Loaded() && texturePath == path) return true;
    CImage32 read;
    if (!LoadTextureImage(read, texturePath)) return false;
    CImageTile32 copy;
    if (!copy.Resize(read.width, read.height) || !copy.CopyFromImage(read)) return false;
    if (!image.CopyFrom(read)) return false;
    tiled.Swap(copy);
    levels.levels[0] = &tiled;
    if (!levels.ResizeLevels() || !levels.Rebuild()) return false;
    path = texturePath;
    FillTextureChecker(picture);
    TileImage32(picture, image);
    return true;
}

bool CTexturePasteSource::DrawPreview(CMangaView& view, const TTexturePasteSettings& settings, bool quick) const
{
    CMangaEngine* document = view.engine;
    const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    TViewLevel lv;
    if (!Loaded() || !layer || layer->kind == kLayerVector || !ChooseViewLevel(view.info.zoom, lv)) return false;
    view.BeginFilterPreview();
    const NRECT rect = view.GetPreviewSourceRect();
    const CMangaSelect* selection = document->GetActiveSelection();
    const CImageTile8* mask = selection && selection->IsPresent() ? view.previewMask : nullptr;
    const CImageTile32* texture = levels.levels[lv.level];
    if (!texture) return false;

    TTexturePasteParam param = settings.Param(!quick);
    param.keepAlpha = layer->prop.protectAlpha ? 1 : 0;
    param.scale = lv.scale;
    const bool reduced = view.info.zoom < 1.0;
    param.maskOffsetX = reduced ? static_cast<int32_t>(layer->prop.ofsx * lv.scale) : layer->prop.ofsx;
    param.maskOffsetY = reduced ? static_cast<int32_t>(layer->prop.ofsy * lv.scale) : layer->prop.ofsy;
    switch (layer->kind) {
    case kLayer32: PasteTexture32(view.preview32, rect, mask, *texture, param); break;
    case kLayer8: PasteTexture8(view.preview8, rect, mask, *texture, param); break;
    case kLayer1:
        // The reduced levels of a 1-bit layer are 8-bit coverage.
        if (view.info.zoom > 0.5) PasteTexture1(view.preview1, rect, mask, *texture, param);
        else PasteTexture8(view.preview8, rect, mask, *texture, param);
        break;
    default: return false;
    }
    return true;
}

NRECT TexturePasteArea(const CMangaEngine& document)
{
    const CMangaLayer* layer = document.GetActiveLayer();
    if (!layer) return NRECT();
    const CMangaSelect* selection = document.GetActiveSelection();
    if (selection && selection->IsPresent()) {
        const NRECT b = selection->mask.GetOpaqueBounds8();
        return NRECT(0, 0, b.width, b.height);
    }
    switch (layer->kind) {
    case kLayer32: return NRECT(0, 0, layer->image32.width, layer->image32.height);
    case kLayer8: return NRECT(0, 0, layer->image8.width, layer->image8.height);
    case kLayer1: return NRECT(0, 0, layer->image1.width, layer->image1.height);
    default: return NRECT(0, 0, document.width, document.height);
    }
}

}  // namespace vorn
