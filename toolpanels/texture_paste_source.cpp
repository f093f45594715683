#include "toolpanels/texture_paste_source.h"

#include "document/manga_engine.h"
#include "foundation/pixel_blend.h"
#include "toolpanels/texture_library.h"
#include "view/level_draw.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

// Sides up to this many pixels keep their period when halved.
constexpr int32_t kWholeSide = 256;

// The side of a halved level. The preview repeats a level of the texture
// over a zoomed-out view, so the level must repeat with the texture's own
// period. A layer's mip chain halves a side to an even size, dropping its
// last pixel or two: a 6-pixel tone would repeat every 4 pixels at 50 % and
// a 1 x 1 colour vanish. A side of at most kWholeSide pixels is therefore
// halved when even and kept whole when odd (its pixels taken twice round);
// a longer one is halved as the chain halves it, which moves the pattern by
// less than one percent.
int32_t HalvedSide(int32_t side)
{
    if (side > kWholeSide) return side / 2 & ~1;
    return side % 2 == 0 ? side / 2 : side;
}

// A level from the one above, that one repeated: each pixel the
// alpha-weighted mean of the 2 x 2 block at twice its place.
bool HalveRepeated(const CImageTile32& above, CImageTile32& level)
{
    if (above.width <= 0 || above.height <= 0) return level.Resize(0, 0);
    const int32_t w = HalvedSide(above.width), h = HalvedSide(above.height);
    if (!level.Resize(w, h)) return false;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t y0 = 2 * y % above.height, y1 = (2 * y + 1) % above.height;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t x0 = 2 * x % above.width, x1 = (2 * x + 1) % above.width;
            const TBpp32 block[4] = {above.GetPixel(x0, y0), above.GetPixel(x1, y0), above.GetPixel(x0, y1),
                                     above.GetPixel(x1, y1)};
            const TBpp32 p = Average2x2Alpha32(block, 2);
            if (p) level.SetPixel(x, y, p);
        }
    }
    return true;
}

// The levels of the chain from the first one whose size differs from
// HalvedSide of the level above, halved again with the repetition; the
// levels before it are the chain's own halving already.
bool MakeLevelsRepeat(CMipmapTile32& levels)
{
    bool repeat = false;
    for (size_t k = 1; k < levels.levels.size(); ++k) {
        const CImageTile32& above = *levels.levels[k - 1];
        CImageTile32& level = *levels.levels[k];
        repeat = repeat || level.width != HalvedSide(above.width) || level.height != HalvedSide(above.height);
        if (repeat && !HalveRepeated(above, level)) return false;
    }
    return true;
}

}  // namespace

bool CTexturePasteSource::Load(const std::string& texturePath)
{
    if (Loaded() && texturePath == path) return true;
    CImage32 read;
    if (!LoadTextureImage(read, texturePath)) return false;
    // The new texture is made whole beside the loaded one, which stays in
    // place when memory runs out on the way.
    CImageTile32 copy;
    if (!copy.Resize(read.width, read.height) || !copy.CopyFromImage(read)) return false;
    CMipmapTile32 made;
    made.levels[0] = &copy;
    if (!made.ResizeLevels() || !made.Rebuild() || !MakeLevelsRepeat(made)) return false;
    image.Swap(read);
    tiled.Swap(copy);
    levels.SwapOwned(made);
    levels.levels[0] = &tiled;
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
        // The reduced levels of a 1-bit layer are 8-bit coverage of its bits.
        if (view.info.zoom > 0.5) PasteTexture1(view.preview1, rect, mask, *texture, param);
        else PasteTexture1Level(view.preview8, rect, mask, *texture, param);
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
