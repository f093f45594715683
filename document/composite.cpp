#include <algorithm>
#include <new>

#include "document/composite_options.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "foundation/clip.h"
#include "foundation/coverage_rows.h"
#include "foundation/pixel_blend.h"
#include "foundation/row_ops32.h"
#include "foundation/tile_blit.h"
#include "foundation/tile_shortage.h"

namespace vorn {

namespace {

constexpr int kRowCacheBand = 64;

// What a layer contributes to a composite: its descriptor and the depth it
// is drawn at (an 8-bit layer with a halftone screen draws its 1-bit dots).
struct TLayerDraw {
    TBltDesc desc;
    uint8_t depth;
};

TLayerDraw LayerDraw(const CMangaLayer& layer, const TCompositeOptions& options)
{
    TLayerDraw d;
    d.desc.opacity = layer.prop.alpha;
    d.desc.mode = static_cast<uint8_t>(layer.GetBlendOp());
    d.desc.paintColor = options.ignoreLayerColor ? CMangaEngine::ToBlackOrWhite(layer.prop.color) : layer.prop.color;
    d.depth = layer.kind;
    if (layer.ShowsHalftoneDots() && !options.ignoreHalftone) d.depth = kLayer1;
    return d;
}

// The walk of both band renders: the target filled with the background,
// then every visible layer from the bottom handed to `draw` with what it
// contributes and its image's corner in the target. False when `draw` could
// not draw some layer whole.
template <class TTarget, class TDraw>
bool ForEachBandLayer(class_array2<CMangaLayer, kMaxLayers>& layers, TTarget& target,
                      const TCompositeOptions& options, int band, int xOffset, TDraw draw)
{
    const int yOffset = -target.height * band;
    target.Fill(options.background);
    bool whole = true;
    for (int32_t i = 0; i < layers.count; ++i) {
        CMangaLayer& layer = *layers.Get(i);
        if (!layer.prop.visible) continue;
        if (!options.ignoreHalftone) layer.EnsureHalftone();
        whole &= draw(layer, LayerDraw(layer, options), BlitPosition(int64_t{xOffset} + layer.prop.ofsx),
                      BlitPosition(int64_t{yOffset} + layer.prop.ofsy), yOffset);
    }
    return whole;
}

// Where canvas point (x, y) falls in a layer's own image. A damaged
// document's offset may lie near the end of the integer range; the point is
// then far outside the image instead of past that range.
struct TLayerPoint {
    int x, y;
};
TLayerPoint LayerPoint(const CMangaLayer& layer, int x, int y)
{
    return {BlitPosition(int64_t{x} - layer.prop.ofsx), BlitPosition(int64_t{y} - layer.prop.ofsy)};
}

void DrawVectorObjects(CMangaLayer& layer, CImage32& target, double offsetX, double offsetY, bool visibleOnly,
                       bool output)
{
    TVectorDrawParam param;
    param.offsetX = offsetX;
    param.offsetY = offsetY;
    param.antialias = layer.prop.aa;
    param.output = output;
    for (int32_t i = 0; i < layer.objects.count; ++i) {
        CMangaVector* object = layer.objects.Get(i);
        if (!visibleOnly || object->prop.visible) object->Draw(target, param);
    }
}

// A vector layer's visible objects drawn apart on transparency, the size of
// the band, so that the layer's opacity and mode apply when it is blended in
// by `blend`. False when memory for the picture ran out.
template <class TBand, class TBlend>
bool DrawVectorLayer(CMangaLayer& layer, const TBand& band, int xOffset, int yOffset, TBlend blend)
{
    CImage32 objects(band.width, band.height);
    if (!objects.pixels) return false;
    objects.Fill(0);
    DrawVectorObjects(layer, objects, xOffset, yOffset, true, true);
    blend(objects);
    return true;
}

// Holds the program-wide busy flag for the duration of a whole-stack render;
// acquires nothing when another long edit holds it.
class CBusyScope {
public:
    CBusyScope() : acquired_(!IsEngineBusy()) { if (acquired_) SetEngineBusy(true); }
    ~CBusyScope() { if (acquired_) SetEngineBusy(false); }
    bool Acquired() const { return acquired_; }

private:
    bool acquired_;
};

bool BandMeets(int band, int y, int h)
{
    const int top = kCompositeBandRows * band;
    return top + kCompositeBandRows >= y && top < y + h;
}

// The whole-stack renders into a tiled target: the 256-row bands that meet
// rows y .. y + h - 1 are rendered tiled, stripped of transparent tiles and
// put into the target, whose empty tiles in the band are then released. A
// tile of the band or the target that memory lacked fails the render, which
// would otherwise miss that part.
template <class TTarget, class TPut>
int RenderTiledBands(CMangaEngine& doc, TTarget& target, const TCompositeOptions& options, int y, int h,
                     const TProgressProc& progress, TPut put)
{
    CBusyScope busy;
    if (!busy.Acquired()) return 0;
    const uint64_t shortages = TileShortageCount();
    CImageTile32 band;
    if (!band.Resize(target.width, kCompositeBandRows)) return 0;
    const int n = target.height / kCompositeBandRows;
    for (int b = 0; b <= n; ++b) {
        ReportProgressStep(progress, b, n);
        if (!BandMeets(b, y, h)) continue;
        band.FreeAllTiles();
        if (!doc.RenderBandTiled(band, options, b, 0)) return 0;
        band.ReleaseEmptyTiles();
        put(band, kCompositeBandRows * b);
        if (TileShortageCount() != shortages) return 0;
        target.ReleaseEmptyTilesInRect(0, kCompositeBandRows * b, target.width, kCompositeBandRows);
    }
    return 1;
}

}  // namespace

void BlendPixelByLayerMode(int mode, TBpp32& pixel, TBpp32 colour, uint8_t opacity)
{
    switch (mode) {
    case kLayerNormal: BlendMixExact32(pixel, colour, opacity); break;
    case kLayerMultiply: BlendMultiply32(pixel, colour, opacity); break;
    case kLayerAdd: BlendAdd32(pixel, colour, opacity); break;
    default: break;
    }
}

TBpp32 CMangaEngine::ToBlackOrWhite(TBpp32 colour)
{
    return RgbLuminance(colour) < 128 ? 0xFF000000u : 0xFFFFFFFFu;
}

bool CMangaEngine::RenderBand(CImage32& target, const TCompositeOptions& options, int band, int xOffset)
{
    auto drawLayer = [&](CMangaLayer& layer, const TLayerDraw& draw, int x, int y, int yOffset) {
        switch (draw.depth) {
        case kLayer32: BlendTilesIntoImage(draw.desc, target, x, y, layer.image32); return true;
        case kLayer8: BlendTilesIntoImage(draw.desc, target, x, y, layer.image8); return true;
        case kLayer1: BlendTilesIntoImage(draw.desc, target, x, y, layer.image1); return true;
        default:
            return DrawVectorLayer(layer, target, xOffset, yOffset,
                                   [&](const CImage32& objects) { BlendImage32(target, draw.desc, 0, 0, objects); });
        }
    };
    return ForEachBandLayer(layers, target, options, band, xOffset, drawLayer);
}

bool CMangaEngine::RenderBandTiled(CImageTile32& target, const TCompositeOptions& options, int band, int xOffset)
{
    auto drawLayer = [&](CMangaLayer& layer, const TLayerDraw& draw, int x, int y, int yOffset) {
        switch (draw.depth) {
        case kLayer32: target.BlendTile(draw.desc, x, y, layer.image32); return true;
        case kLayer8: BlendTile8IntoTile32(draw.desc, target, x, y, layer.image8); return true;
        case kLayer1: BlendTile1IntoTile32(draw.desc, target, x, y, layer.image1); return true;
        default:
            return DrawVectorLayer(layer, target, xOffset, yOffset,
                                   [&](const CImage32& objects) { target.BlendImage(draw.desc, 0, 0, objects); });
        }
    };
    return ForEachBandLayer(layers, target, options, band, xOffset, drawLayer);
}

int CMangaEngine::RenderToImage(CImage32& target, const TCompositeOptions& options, const TProgressProc& progress)
{
    CBusyScope busy;
    if (!busy.Acquired()) return 0;
    CImage32 band(target.width, kCompositeBandRows);
    if (!band.pixels) return 0;
    const int n = target.height / kCompositeBandRows;
    for (int b = 0; b <= n; ++b) {
        if (!RenderBand(band, options, b, 0)) return 0;
        CopyImage32At(target, 0, kCompositeBandRows * b, band);
        ReportProgressStep(progress, b, n);
    }
    return 1;
}

int CMangaEngine::RenderToTileImage(CImageTile32& target, const TCompositeOptions& options, int y, int h,
                                    const TProgressProc& progress)
{
    TBltDesc orBlit;
    orBlit.mode = kBlitOr;  // into the empty target: a copy that keeps absent tiles absent
    return RenderTiledBands(*this, target, options, y, h, progress, [&](const CImageTile32& band, int top) {
        target.BlendTile(orBlit, 0, top, band);
    });
}

int CMangaEngine::RenderToTileImage8(CImageTile8& target, const TCompositeOptions& options, int y, int h,
                                     const TProgressProc& progress)
{
    TBltDesc8 toInk;
    toInk.mode = kBlitToInk;
    return RenderTiledBands(*this, target, options, y, h, progress, [&](const CImageTile32& band, int top) {
        ConvertTile32IntoTile8(toInk, target, 0, top, band);
    });
}

CMangaEngine::TPrintBand CMangaEngine::RenderPrintBand(CImageTile32& target, int band,
                                                       const TCompositeOptions& options)
{
    if (!target.Resize(width, kCompositeBandRows)) return TPrintBand::kNoMemory;
    if (kCompositeBandRows * band > height) return TPrintBand::kPastEnd;
    return RenderBandTiled(target, options, band, 0) ? TPrintBand::kRendered : TPrintBand::kNoMemory;
}

TBpp32 CMangaEngine::GetColorAt(int x, int y) const
{
    TBpp32 result = 0xFFFFFFFF;
    if (x < 0 || y < 0 || x >= width || y >= height) return result;
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer& layer = *layers.Get(i);
        const uint8_t opacity = layer.prop.alpha;
        if (!layer.prop.visible || opacity == 0) continue;
        const auto [lx, ly] = LayerPoint(layer, x, y);
        const int mode = layer.prop.mode;
        switch (layer.kind) {
        case kLayer32: {
            TBpp32 p = layer.image32.GetPixel(lx, ly);
            int o = AlphaOf(p) * opacity / 255;
            if (o > 0) BlendPixelByLayerMode(mode, result, p, static_cast<uint8_t>(o));
            break;
        }
        case kLayer8: {
            int o = layer.image8.GetPixel(lx, ly) * opacity / 255;
            if (o > 0) BlendPixelByLayerMode(mode, result, layer.prop.color, static_cast<uint8_t>(o));
            break;
        }
        case kLayer1:
            if (layer.image1.GetPixel(lx, ly)) BlendPixelByLayerMode(mode, result, layer.prop.color, opacity);
            break;
        default:
            break;
        }
    }
    return result;
}

TBpp32 CMangaEngine::GetRenderedPixel(int x, int y)
{
    CImage32 row(width, 1);
    TCompositeOptions options;
    options.ignoreHalftone = true;
    RenderBand(row, options, y, 0);
    return row.GetPixel(x, 0);
}

bool CMangaEngine::GetLayersAt(int x, int y, std::vector<int>& indices)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    for (int32_t i = 0; i < layers.count; ++i) {
        CMangaLayer& layer = *layers.Get(i);
        if (!layer.prop.visible || layer.prop.alpha == 0) continue;
        const auto [lx, ly] = LayerPoint(layer, x, y);
        bool hit = false;
        switch (layer.kind) {
        case kLayer32: hit = AlphaOf(layer.image32.GetPixel(lx, ly)) != 0; break;
        case kLayer8: hit = layer.image8.GetPixel(lx, ly) != 0; break;
        case kLayer1: hit = layer.image1.GetPixel(lx, ly) != 0; break;
        default: {
            CImage32 row(width, 1);
            row.Fill(0);
            DrawVectorObjects(layer, row, 0, -y, false, false);
            hit = AlphaOf(row.GetPixel(lx, 0)) != 0;
            break;
        }
        }
        if (hit) indices.push_back(i);
    }
    return !indices.empty();
}

TBpp32 CMangaEngine::GetCompositePixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const int col = x / kTileSide, row = y / kTileSide;
    CImage32* tile = compositeCache.PeekTile(col, row);
    if (!tile) {
        tile = compositeCache.GetTile(col, row);
        if (!tile) return 0;
        TCompositeOptions options;
        options.ignoreHalftone = true;
        // A tile missing a layer is no composite to keep for the next read.
        if (!RenderBand(*tile, options, row, -kTileSide * col)) {
            compositeCache.FreeTile(col, row);
            return 0;
        }
    }
    return tile->GetPixel(x % kTileSide, y % kTileSide);
}

const TBpp32* CMangaEngine::GetCompositeRow(int y)
{
    if (y < 0 || y >= height || y >= rowCount) return nullptr;
    if (rowCache[y]) return rowCache[y].get();
    const int band = y / kRowCacheBand;
    CImage32 rows(width, kRowCacheBand);
    if (!rows.pixels) return nullptr;
    TCompositeOptions options;
    options.ignoreHalftone = true;
    if (!RenderBand(rows, options, band, 0)) return nullptr;  // the rows would miss a layer
    for (int i = 0; i < kRowCacheBand; ++i) {
        const int r = kRowCacheBand * band + i;
        if (r >= height || r >= rowCount) break;
        rowCache[r].reset(new (std::nothrow) TBpp32[width]);
        if (!rowCache[r]) break;
        std::copy(rows.pixels + static_cast<size_t>(i) * width, rows.pixels + static_cast<size_t>(i + 1) * width,
                  rowCache[r].get());
    }
    return rowCache[y].get();
}

}  // namespace vorn
