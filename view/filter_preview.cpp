/*
 * Keeps a copy of the visible part of the active layer, at the reduction level that suits the
 * zoom, and draws it as the layer's preview. BeginFilterPreview fills the preview image that fits
 * the layer's kind, WidenFilterPreview adds further parts, and EndFilterPreview drops it all. In
 * between, PrepareLayerPreview may screen the 8-bit copy into the 1-bit one, which
 * DrawLayerPreview then prefers. The level is derived anew from info.zoom on each call, so the
 * copies fit only while the zoom stays within the same level.
 */
#include <algorithm>

#include "document/manga_engine.h"
#include "view/level_draw.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

// Added before scaling, so at scale 0.5 it widens the level rectangle by 64 pixels.
constexpr int kPreviewWiden = 128;  // image pixels added on the right and bottom
// Added after scaling, so at scale 0.5 it stands for 64 image pixels on each side.
constexpr int kPreviewMargin = 32;  // level pixels copied beyond every side

// A visible image rectangle in the active layer's pixels at a level.
NRECT ToLevel(const NRECT& v, int ox, int oy, double s)
{
    // With ofsx 20 and scale 0.5, a visible x of 100 becomes 40, and a width of 300 becomes (300 +
    // 128) * 0.5 = 214.
    return NRECT(static_cast<int>((v.x - ox) * s), static_cast<int>((v.y - oy) * s),
                 static_cast<int>((v.width + kPreviewWiden) * s), static_cast<int>((v.height + kPreviewWiden) * s));
}

// The level image's rectangle copied into a preview of its size; over
// pixels copied before, the same pixels again.
template <class TTiled>
void CopyLevelPart(TTiled& preview, const TTiled& level, const NRECT& r)
{
    // A size mismatch means the preview was made for another level or could not be allocated; the
    // rectangle would then address different pixels, so nothing is copied.
    if (preview.width != level.width || preview.height != level.height) return;
    typename TTiled::TDesc desc;
    desc.mode = kBlitOr;
    preview.BlendTile(desc, r.x, r.y, level, r.x, r.y, r.width, r.height);
}

// The level image's rectangle copied into an emptied preview of its size.
template <class TTiled>
void CopyLevel(TTiled& preview, const TTiled& level, const NRECT& r)
{
    if (!preview.Resize(level.width, level.height)) return;  // an empty preview shows nothing
    CopyLevelPart(preview, level, r);
}

// The active layer's level under r into the preview image of its kind:
// `copy(preview, level, r)`.
template <class TCopy>
void CopyLayerLevel(CMangaView& view, const CMangaLayer& layer, int k, const NRECT& r, TCopy copy)
{
    // Level 0 is the layer's own image and the reduced ones come from its mipmap. A 1-bit layer's
    // reduced levels are 8-bit images and so go into preview8, a choice DrawLayerPreview has to
    // repeat. A vector layer copies nothing.
    switch (layer.kind) {
    case kLayer32: copy(view.preview32, k == 0 ? layer.image32 : *layer.mipmap32.levels[k], r); break;
    case kLayer8: copy(view.preview8, k == 0 ? layer.image8 : *layer.mipmap8.levels[k], r); break;
    case kLayer1:
        if (k == 0)
            copy(view.preview1, layer.image1, r);
        else
            copy(view.preview8, *layer.mipmap1.levels[k], r);
        break;
    default: break;
    }
}

}  // namespace

// Besides returning the visible rectangle in level pixels, it sets previewMask and previewScale
// for the same level. Without a layer or a level it returns early and leaves both as they were.
NRECT CMangaView::GetPreviewSourceRect()
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    TViewLevel lv;
    if (!layer || !ChooseViewLevel(info.zoom, lv)) return NRECT();
    CMangaSelect* selection = engine->GetActiveSelection();
    previewMask = nullptr;
    // The reduced masks have to be built before the next line takes a pointer to one of them.
    if (selection && lv.level > 0) selection->mipmap.EnsureBuilt();
    if (selection) previewMask = lv.level == 0 ? &selection->mask : selection->mipmap.levels[lv.level];
    previewScale = lv.scale;
    return ToLevel(GetVisibleImageRect(), layer->prop.ofsx, layer->prop.ofsy, lv.scale);
}

void CMangaView::BeginFilterPreview()
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    TViewLevel lv;
    if (!layer || !ChooseViewLevel(info.zoom, lv)) return;
    previewActive = true;
    // The copy below reads the layer's reduced level, which must be up to date by then.
    if (lv.level > 0) engine->GetActiveLayer()->EnsureLevels();
    NRECT r = GetPreviewSourceRect();
    r.Inflate(kPreviewMargin, kPreviewMargin);
    CopyLayerLevel(*this, *layer, lv.level, r,
                   [](auto& preview, const auto& level, const NRECT& part) { CopyLevel(preview, level, part); });
}

// Needs a preview begun before, and takes its rectangle in level pixels. Unlike BeginFilterPreview
// it doesn't empty the preview first, so parts already there stay.
void CMangaView::WidenFilterPreview(const NRECT& levelRect)
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    TViewLevel lv;
    if (!previewActive || !layer || levelRect.IsEmpty() || !ChooseViewLevel(info.zoom, lv)) return;
    CopyLayerLevel(*this, *layer, lv.level, levelRect, [](auto& preview, const auto& level, const NRECT& part) {
        CopyLevelPart(preview, level, part);
    });
}

// Narrows the visible rectangle to the selection's bounds while both are in image pixels, then
// converts. If the view spans x 0 to 800 and the selection 600 to 1000, 200 pixels remain, and
// ToLevel makes them 328 at scale 1.
NRECT CMangaView::GetFilterPreviewRect() const
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    TViewLevel lv;
    if (!layer || !ChooseViewLevel(info.zoom, lv)) return NRECT();
    NRECT v = GetVisibleImageRect();
    const CMangaSelect* selection = engine->GetActiveSelection();
    if (selection && selection->IsPresent()) {
        const NRECT b = selection->mask.GetOpaqueBounds8();
        const int x0 = std::max(v.x, b.x), y0 = std::max(v.y, b.y);
        const int x1 = std::min(v.x + v.width, b.x + b.width), y1 = std::min(v.y + v.height, b.y + b.height);
        // Has to return here, since ToLevel would widen even an empty rectangle by kPreviewWiden.
        if (x1 <= x0 || y1 <= y0) return NRECT();  // the filter processes nothing
        v = NRECT(x0, y0, x1 - x0, y1 - y0);
    }
    return ToLevel(v, layer->prop.ofsx, layer->prop.ofsy, lv.scale);
}

// The layer's offset in level pixels: ofsx 30 at scale 0.5 gives 15. Without a layer or a level
// both results are 0.
void CMangaView::GetFilterPreviewOrigin(int& x, int& y) const
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    TViewLevel lv;
    x = y = 0;
    if (!layer || !ChooseViewLevel(info.zoom, lv)) return;
    x = static_cast<int>(layer->prop.ofsx * lv.scale);
    y = static_cast<int>(layer->prop.ofsy * lv.scale);
}

void CMangaView::EndFilterPreview()
{
    previewActive = false;
    previewScreened = false;
    // The mask belongs to the selection, which the next edit may replace.
    previewMask = nullptr;
    preview32.FreeAllTiles();
    preview8.FreeAllTiles();
    preview1.FreeAllTiles();
}

void CMangaView::DrawLayerPreview(CImage32& target, const TComposeArea& area, const CMangaLayer& layer,
                                  const TBltDesc& desc, int x, int y, CLevelSpace* level)
{
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv)) return;
    auto draw = [&](const auto& image, bool forceScaled) {
        DrawLevelImage(desc, target, area.window, x, y, image, lv.remainder, forceScaled, level);
    };
    // Mirrors the choice of CopyLayerLevel, plus the screened case: an 8-bit layer at level 0 is
    // drawn from preview1 once PrepareLayerPreview has filled it. Reduced 1-bit layers come from
    // preview8 with scaled drawing forced.
    if (layer.kind == kLayer32)
        draw(preview32, false);
    else if (layer.kind == kLayer1 && lv.level == 0)
        draw(preview1, false);
    else if (lv.level == 0 && previewScreened)
        draw(preview1, false);
    else
        draw(preview8, layer.kind == kLayer1);
}

void CMangaView::PrepareLayerPreview(const CMangaLayer& layer)
{
    TViewLevel lv;
    // Cleared before the early returns, so that a reduced level, a layer without halftone patterns
    // or a failed resize falls back to drawing preview8.
    previewScreened = false;
    if (!ChooseViewLevel(info.zoom, lv) || lv.level != 0) return;
    if (!layer.HasHalftoneImage() || !layer.halftone.HasPatterns()) return;
    if (preview1.width != preview8.width || preview1.height != preview8.height) {
        if (!preview1.Resize(preview8.width, preview8.height)) return;
    }
    // Screens the whole preview from preview8, so it has to run again after preview8 changes for
    // the drawing to show it.
    ScreenCoverageTiles(preview8, layer.halftone, NRECT(0, 0, preview8.width, preview8.height), preview1);
    previewScreened = true;
}

}  // namespace vorn
