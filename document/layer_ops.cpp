#include <algorithm>
#include <type_traits>

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "foundation/pixel_blend.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr TBpp32 kOpaqueWhite = 0xFFFFFFFFu;

// Walks the pixels of the present tiles of a tiled image, inside the image,
// row of tiles by row of tiles, reporting row progress.
template <class TTiled, class TVisit>
void ForEachPresentPixel(const TTiled& image, const TProgressProc& progress, TVisit visit)
{
    uint32_t stamp = GetTickMs();
    for (int32_t r = 0; r < image.gridRows; ++r) {
        const int y0 = r * kTileSide, y1 = std::min(y0 + kTileSide, image.height);
        for (int32_t c = 0; c < image.gridColumns; ++c) {
            const auto* tile = image.PeekTile(c, r);
            if (!tile) continue;
            const int x0 = c * kTileSide, x1 = std::min(x0 + kTileSide, image.width);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) visit(x, y, tile->GetPixel(x - x0, y - y0));
        }
        for (int y = y0; y < y1; ++y) ReportProgressRows(progress, stamp, y, image.height);
    }
}

// Fills `target` (of the source's size) through `visit` over the source's
// present pixels. Its tiles are made first under every present source tile,
// so that no pixel is lost to a tile that cannot be had, and those left empty
// go again after; false when one cannot be made.
template <class TSource, class TTarget, class TVisit>
bool ConvertPresentPixels(const TSource& source, TTarget& target, const TProgressProc& progress, TVisit visit)
{
    for (int32_t r = 0; r < source.gridRows; ++r)
        for (int32_t c = 0; c < source.gridColumns; ++c)
            if (source.PeekTile(c, r) && !target.GetTile(c, r)) return false;
    ForEachPresentPixel(source, progress, visit);
    target.ReleaseEmptyTiles();
    return true;
}

// Whether the upper layer can be drawn into the lower one: raster layers of
// one kind. Whether the person may merge them is CanCombineDown's.
bool AreMergeable(const CMangaLayer& upper, const CMangaLayer& lower)
{
    return upper.kind == lower.kind && upper.kind != kLayerVector;
}

}  // namespace

CMangaLayer* CMangaEngine::InsertLayerAboveActive(int32_t* index)
{
    const int32_t at = layers.GetCurrentIndex() + 1;
    if (index) *index = at;
    return InsertListItem(layers, at);
}

void CMangaEngine::DropInsertedLayer(int32_t index)
{
    RemoveListItem(layers, index);
    SetActiveLayer(index - 1);
}

CMangaLayer* CMangaEngine::AddLayerOfKind(uint8_t kind, int32_t* index)
{
    int32_t at = 0;
    CMangaLayer* layer = InsertLayerAboveActive(&at);
    if (index) *index = at;
    if (!layer) return nullptr;
    if (!SizeNewLayer(*layer, kind)) {
        DropInsertedLayer(at);
        return nullptr;
    }
    if (kind == kLayerVector) SetThumbnailSize(thumbnail->width, thumbnail->height);
    NameNewLayer(*layer);
    if (kind == kLayerVector)
        layer->UpdateVectorImage();
    else
        layer->UpdateHistogram();
    SetActiveLayer(at);
    return layer;
}

CMangaLayer* CMangaEngine::AddLayer32(int32_t* index) { return AddLayerOfKind(kLayer32, index); }
CMangaLayer* CMangaEngine::AddLayer8(int32_t* index) { return AddLayerOfKind(kLayer8, index); }
CMangaLayer* CMangaEngine::AddLayer1(int32_t* index) { return AddLayerOfKind(kLayer1, index); }
CMangaLayer* CMangaEngine::AddLayerVector(int32_t* index) { return AddLayerOfKind(kLayerVector, index); }

CMangaLayer* CMangaEngine::DuplicateLayer(int32_t* index)
{
    CMangaLayer* source = GetActiveLayer();
    int32_t at = 0;
    if (!source) return nullptr;
    CMangaLayer* layer = InsertLayerAboveActive(&at);
    if (index) *index = at;
    if (!layer) return nullptr;
    if (!layer->Assign(*source, this)) {
        DropInsertedLayer(at);
        return nullptr;
    }
    // The copies are not on the object clipboard: only the originals are
    // moved by the paste of a cut.
    layer->ClearCutMarks();
    // A copy carries no rendering of its objects: it gets its picture at the
    // navigator's scale now, so edits to its objects show at once.
    if (layer->kind == kLayerVector) SetThumbnailSize(thumbnail->width, thumbnail->height);
    NameNewLayer(*layer);
    layer->UpdateHistogram();
    SetActiveLayer(at);
    return layer;
}

CMangaVector* CMangaEngine::AddVectorObject(CMangaLayer* layer, int index)
{
    if (!layer || layer->kind != kLayerVector) return nullptr;
    CMangaVector* object = InsertListItem(layer->objects, index);
    if (object) object->SetDocument(this);
    return object;
}

bool CMangaEngine::CanCombineDown() const
{
    const int32_t active = layers.GetCurrentIndex();
    if (active < 1) return false;
    const CMangaLayer* p = layers.Get(active);
    const CMangaLayer* q = layers.Get(active - 1);
    return !p->prop.locked && !q->prop.locked && AreMergeable(*p, *q) && p->prop.mode == q->prop.mode;
}

namespace {

// How the upper layer's pixels go into the lower one, by depth.
TBltDesc CombineDesc(const CImageTile32&, const CMangaLayer& upper)
{
    TBltDesc over;
    over.mode = kBlitOver;
    over.opacity = upper.prop.alpha;
    return over;
}
TBltDesc8 CombineDesc(const CImageTile8&, const CMangaLayer& upper)
{
    TBltDesc8 paint;
    paint.mode = kBlitPaintValue;
    paint.opacity = upper.prop.alpha;
    paint.paintValue = 255;
    return paint;
}
TBltDesc8 CombineDesc(const CImageTile1&, const CMangaLayer&)
{
    TBltDesc8 orBits;
    orBits.mode = kBlitOr;
    return orBits;
}

// The upper image drawn into a copy of the lower one, swapped in whole;
// false, with the lower image as it was, when memory ran out.
template <class TTiled>
bool CombineImages(TTiled& lower, const TTiled& upper, const CMangaLayer& upperLayer, int dx, int dy)
{
    NRECT overlap;
    overlap.Intersect(NRECT(dx, dy, upper.width, upper.height), NRECT(0, 0, lower.width, lower.height));
    if (overlap.IsEmpty()) return true;
    TTiled merged;
    if (!merged.CopyFrom(lower) || !merged.BlendTile(CombineDesc(lower, upperLayer), overlap.x, overlap.y, upper,
                                                     overlap.x - dx, overlap.y - dy, overlap.width, overlap.height))
        return false;
    lower.Swap(merged);
    return true;
}

}  // namespace

bool CMangaEngine::CombineDown()
{
    // Locks and modes are the command's to test: a redo merges again what
    // the step merged, though a lock was ticked since (that is no step).
    const int32_t active = layers.GetCurrentIndex();
    if (active < 1) return true;
    CMangaLayer* p = layers.Get(active);
    CMangaLayer* q = layers.Get(active - 1);
    if (!AreMergeable(*p, *q)) return true;
    // Offsets of a damaged document may lie far apart: the difference is
    // taken in 64 bits and kept far off when it runs past the integer range.
    const int dx = BlitPosition(int64_t{p->prop.ofsx} - q->prop.ofsx);
    const int dy = BlitPosition(int64_t{p->prop.ofsy} - q->prop.ofsy);
    bool combined = true;
    WithLayerImage(*q, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        const TTiled* upper = nullptr;
        WithLayerImage(*p, [&](const auto& from) {
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<decltype(from)>>, TTiled>)
                upper = &from;
        });
        combined = upper && CombineImages(image, *upper, *p, dx, dy);
    });
    if (!combined) return false;
    layerOpActive = true;
    q->Update();
    RemoveListItem(layers, active);
    if (layers.count > 0) SetActiveLayer(active - 1);
    modified = true;
    InvalidateAll();
    layerOpActive = false;
    return true;
}

// Converts the active layer: `convert(layer, from, target)` fills `target`,
// sized like the layer, from the layer's image of kind `from`. Everything
// that needs memory (the new image, its mip levels, the pre-edit copy) is
// had before the layer changes, so a failure leaves it whole.
template <class TTarget, class TConvert>
bool CMangaEngine::ConvertActiveLayer(uint8_t toKind, TTarget CMangaLayer::*image, TTarget& preEdit,
                                      TConvert convert)
{
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind == toKind) return true;
    const uint8_t fromKind = layer->kind;
    TTarget target;
    if (!target.Resize(layer->GetWidth(), layer->GetHeight()) || !convert(*layer, fromKind, target)) return false;
    // The reduced levels take their size from the image they reduce, so the
    // new one goes in first and back out when they cannot be had.
    layer->kind = toKind;
    (layer->*image).Swap(target);
    if (!layer->ResizeMipmapLevels() || !preEdit.CopyFrom(layer->*image)) {
        (layer->*image).Swap(target);
        layer->kind = fromKind;
        return false;
    }
    layerOpActive = true;
    switch (fromKind) {
    case kLayer32: layer->image32.FreeAllTiles(); break;
    case kLayer8: layer->image8.FreeAllTiles(); break;
    case kLayer1: layer->image1.FreeAllTiles(); break;
    default: break;
    }
    // An 8-bit layer keeps its halftone through other depths: the screen and
    // its 1-bit rendering are made anew for the new image, which a resize at
    // another depth may have given another size.
    layer->ReapplyHalftone();
    layer->Update();
    layerOpActive = false;
    return true;
}

bool CMangaEngine::ConvertTo1(const TProgressProc& progress)
{
    return ConvertActiveLayer(kLayer1, &CMangaLayer::image1, preEdit1,
                              [&](CMangaLayer& layer, uint8_t from, CImageTile1& bits) {
        if (from == kLayer8) {
            layer.EnsureHalftone();  // a screen that memory lacked when it was set
            const CHalftoneData& screen = layer.halftone;
            const bool dots = layer.prop.halftoneType != kHalftoneNone && screen.HasPatterns();
            const int side = dots ? screen.tilePatterns[0].width : 1;
            return ConvertPresentPixels(layer.image8, bits, progress, [&](int x, int y, uint8_t v) {
                bool ink = dots ? screen.tilePatterns[v].GetPixel(x % side, y % side) != 0 : v >= 128;
                if (ink) bits.SetPixel(x, y, 1);
            });
        }
        if (from == kLayer32) {
            return ConvertPresentPixels(layer.image32, bits, progress, [&](int x, int y, TBpp32 pixel) {
                TBpp32 t = kOpaqueWhite;
                BlendOver32(t, pixel, 255);
                if (RgbLuminance(t) < 128) bits.SetPixel(x, y, 1);
            });
        }
        return true;
    });
}

bool CMangaEngine::ConvertTo8(const TProgressProc& progress)
{
    return ConvertActiveLayer(kLayer8, &CMangaLayer::image8, preEdit8,
                              [&](CMangaLayer& layer, uint8_t from, CImageTile8& values) {
        if (from == kLayer1) {
            return ConvertPresentPixels(layer.image1, values, progress, [&](int x, int y, uint8_t bit) {
                if (bit) values.SetPixel(x, y, 255);
            });
        }
        if (from == kLayer32) {
            return ConvertPresentPixels(layer.image32, values, progress, [&](int x, int y, TBpp32 pixel) {
                const int a = AlphaOf(pixel), v = 255 - RgbLuminance(pixel);
                if (a > 0 && v > 0) values.SetPixel(x, y, static_cast<uint8_t>(a == 255 ? v : a * v / 255));
            });
        }
        return true;
    });
}

bool CMangaEngine::ConvertTo32(const TProgressProc& progress)
{
    return ConvertActiveLayer(kLayer32, &CMangaLayer::image32, preEdit32,
                              [&](CMangaLayer& layer, uint8_t from, CImageTile32& colours) {
        const TBpp32 colour = layer.prop.color;
        if (from == kLayer1) {
            return ConvertPresentPixels(layer.image1, colours, progress, [&](int x, int y, uint8_t bit) {
                if (bit) colours.SetPixel(x, y, colour);
            });
        }
        if (from == kLayer8) {
            return ConvertPresentPixels(layer.image8, colours, progress, [&](int x, int y, uint8_t v) {
                if (v > 0) colours.SetPixelOp(x, y, colour, v);
            });
        }
        return true;
    });
}

bool CMangaEngine::ApplyWholeTileOp(int op, TBpp32 colour, const TProgressProc& progress)
{
    CMangaLayer* layer = GetActiveLayer();
    if (!layer || layer->kind != kLayer32) return true;
    layerOpActive = true;
    CImageTile32& image = layer->image32;
    bool whole = true;
    for (int32_t r = 0; r < image.gridRows && whole; ++r) {
        for (int32_t c = 0; c < image.gridColumns && whole; ++c) {
            CImage32* tile = image.GetTile(c, r);
            if (tile) tile->ApplyPixelOp(op, colour);
            whole = tile != nullptr;
        }
        ReportProgressStep(progress, r, image.gridRows);
    }
    static_cast<void>(SnapshotActiveLayer());  // else taken by the next stroke
    // The reduced levels are a cache: left empty where memory runs out.
    static_cast<void>(layer->ResizeMipmapLevels());
    layer->Update();
    layerOpActive = false;
    return whole;
}

bool CMangaEngine::MakeOpaque(const TProgressProc& progress)
{
    return ApplyWholeTileOp(kPixelOpOver, kOpaqueWhite, progress);
}

bool CMangaEngine::ToLineArt(TBpp32 colour, const TProgressProc& progress)
{
    return ApplyWholeTileOp(kPixelOpInkAsAlpha, colour, progress);
}

}  // namespace vorn
