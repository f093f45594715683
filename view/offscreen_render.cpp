/*
 * Draws a document's visible layers over white without a window. RenderDocumentImage attaches a
 * temporary view to the document and runs RenderDocumentAtZoom twice, once for the caller's image
 * and once for the document's own thumbnail. Both passes go through document.scaledRender at
 * document.renderScale, so each must be copied out before the next begins.
 */
#include <cmath>

#include "document/manga_engine.h"
#include "view/level_draw.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr int kSmoothResample = 1;

}  // namespace

void CMangaView::RenderDocumentAtZoom(CImage32& target, double zoom)
{
    target.Fill(kWhite);
    if (!engine) return;
    CMangaViewInfo placement;
    placement.SetZoom(zoom);
    TViewLevel lv;
    // When this is false the pixel layers are skipped, but vector layers are still drawn, since
    // their image is blended without a level or remainder.
    const bool raster = ChooseViewLevel(zoom, lv);
    for (int i = 0; i < engine->layers.count; ++i) {
        const CMangaLayer& layer = *engine->layers.Get(i);
        if (!layer.prop.visible) continue;
        // A vector layer's picture spans the page, its objects placed by
        // their own positions: an offset the layer carries moves nothing.
        const bool vector = layer.kind == kLayerVector;
        double cx, cy;
        placement.ImageToCanvasAt(0, 0, vector ? 0 : layer.prop.ofsx, vector ? 0 : layer.prop.ofsy, cx, cy);
        const int x = FloorToInt(cx), y = FloorToInt(cy);
        TBltDesc desc;
        desc.mode = static_cast<uint8_t>(layer.GetViewBlendOp());
        desc.opacity = layer.prop.alpha;
        desc.paintColor = layer.prop.color;
        if (vector) {
            BlendImage32(target, desc, x, y, layer.vectorImage);
            continue;
        }
        if (!raster) continue;
        // Reduced levels are needed only above level 0. The call goes through the engine because
        // `layer` is a const reference here.
        if (lv.level > 0) engine->GetLayer(i)->EnsureLevels();
        auto draw = [&](const auto& image, bool forceScaled, const CFinerTiles&) {
            DrawLevelImage(desc, target, x, y, image, lv.remainder, forceScaled);
        };
        // A halftoned layer is drawn from its coverage: its dots, reduced
        // for a small picture, would beat with the reduction into patches.
        if (layer.kind == kLayer32)
            WithLevel(layer.image32, layer.mipmap32, lv.level, draw);
        else if (layer.kind == kLayer1)
            WithLevel(layer.image1, layer.mipmap1, lv.level, draw);
        else
            WithLevel(layer.image8, layer.mipmap8, lv.level, draw);
    }
}

void RenderDocumentImage(CMangaEngine& document, CImage32& target)
{
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    view.Attach(&document, &snap, &system);
    // Kept because the next call puts the target's size in their place; they are set again before
    // the second pass.
    const int thumbW = document.thumbnail->width, thumbH = document.thumbnail->height;
    document.SetThumbnailSize(target.width, target.height);
    view.RenderDocumentAtZoom(*document.scaledRender, document.renderScale);
    target.ResampleFrom(*document.scaledRender, kSmoothResample, nullptr);
    document.SetThumbnailSize(thumbW, thumbH);
    // scaledRender still holds the target's picture, so the layers are drawn again before the
    // thumbnail takes its copy.
    view.RenderDocumentAtZoom(*document.scaledRender, document.renderScale);
    document.thumbnail->StretchFrom(*document.scaledRender);
}

}  // namespace vorn
