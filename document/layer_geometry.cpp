#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/area_resample.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "foundation/numeric.h"

namespace vorn {

bool FitsImageLimit(int64_t width, int64_t height)
{
    return width >= kMinCanvasSide && height >= kMinCanvasSide && width <= kMaxCanvasSide &&
           height <= kMaxCanvasSide;
}

void ResizeHalftoneImage(CMangaLayer& layer)
{
    if (layer.kind != kLayer8) return;
    layer.image1.Resize(layer.image8.width, layer.image8.height);
    layer.mipmap1.Resize();
}

TRefit RefitAxis(int64_t canvas, int64_t contentPos, int64_t contentSize)
{
    const int64_t p = std::max<int64_t>(contentPos, 0);
    int64_t n = std::min<int64_t>(contentPos, 0);
    int64_t pad = 0;
    if (std::llabs(n) % 128 != 0) {
        pad = 128 - std::llabs(n) % 128;
        n -= pad;
    }
    // The image reaches the canvas's far edge and the content's, no further.
    const int64_t size = std::max(canvas - n, p + pad + contentSize);
    return {n, p + pad, size};
}

namespace {

template <class TTiled>
bool MoveAndTrimImage(CMangaLayer& layer, TTiled& image, int64_t dx, int64_t dy, int64_t cw, int64_t ch)
{
    const NRECT b = ContentBounds(image);
    if (b.IsEmpty()) return true;
    const TRefit fx = RefitAxis(cw, b.x + layer.prop.ofsx + dx, b.width);
    const TRefit fy = RefitAxis(ch, b.y + layer.prop.ofsy + dy, b.height);
    if (!FitsImageLimit(fx.size, fy.size)) return false;
    const auto orDesc = TileBlitDesc<TTiled>(kBlitOr);
    TTiled content;
    content.Resize(b.width, b.height);
    content.BlendTile(orDesc, -b.x, -b.y, image);
    image.Resize(static_cast<int32_t>(fx.size), static_cast<int32_t>(fy.size));
    image.BlendTile(orDesc, static_cast<int32_t>(fx.place), static_cast<int32_t>(fy.place), content);
    image.ReleaseEmptyTiles();
    layer.prop.ofsx = static_cast<int32_t>(fx.offset);
    layer.prop.ofsy = static_cast<int32_t>(fy.offset);
    layer.ResizeMipmapLevels();
    ResizeHalftoneImage(layer);
    return true;
}

int64_t ScaledSide(int32_t side, double factor)
{
    const double v = RoundHalfAway(side * factor);
    if (!(v < 1e12)) return INT64_MAX;  // also NaN
    return std::max<int64_t>(static_cast<int64_t>(v), 0);
}

void Resample(CImageTile32& dst, const CImageTile32& src, const NRECT& r, const TProgressProc& progress)
{
    ResampleFromSourceRect(ResampleFromTileRect, dst, src, r.x, r.y, r.width, r.height, kResampleArea,
                                  progress);
}
void Resample(CImageTile8& dst, const CImageTile8& src, const NRECT& r, const TProgressProc& progress)
{
    ResampleFromSourceRect(ResampleFromTileRect8, dst, src, r.x, r.y, r.width, r.height, kResampleArea,
                                  progress);
}
void Resample(CImageTile1& dst, const CImageTile1& src, const NRECT& r, const TProgressProc& progress)
{
    ResampleFromSourceRect(ResampleFromTileRect1, dst, src, r.x, r.y, r.width, r.height, kResampleArea,
                                  progress);
}

template <class TTiled>
void ScaleImage(TTiled& image, int32_t nw, int32_t nh, bool resizeImage, const TProgressProc& progress)
{
    TTiled copy;
    copy.CopyFrom(image);
    const NRECT r = copy.GetTileBounds();
    if (resizeImage) {
        image.Resize(nw, nh);
        if (!r.IsEmpty()) Resample(image, copy, r, progress);
    } else {
        TTiled scaled;
        scaled.Resize(nw, nh);
        if (!r.IsEmpty()) Resample(scaled, copy, r, progress);
        image.Resize(std::max(nw, image.width), std::max(nh, image.height));
        image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), 0, 0, scaled);
    }
    image.ReleaseEmptyTiles();
}

}  // namespace

bool CMangaLayer::MoveAndTrim(int dx, int dy)
{
    const int64_t cw = GetCanvasWidth(), ch = GetCanvasHeight();
    bool done = true;
    WithLayerImage(*this, [&](auto& image) { done = MoveAndTrimImage(*this, image, dx, dy, cw, ch); });
    return done;
}

bool CMangaLayer::CropToRect(const NRECT& rect)
{
    if (!FitsImageLimit(rect.width, rect.height)) return false;
    WithLayerImage(*this, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        TTiled copy;
        copy.CopyFrom(image);
        image.Resize(rect.width, rect.height);
        image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), BlitPosition(int64_t{prop.ofsx} - rect.x),
                        BlitPosition(int64_t{prop.ofsy} - rect.y), copy);
        image.ReleaseEmptyTiles();
        ResizeMipmapLevels();
        ReapplyHalftone();
        ResizeHalftoneImage(*this);
    });
    prop.ofsx = prop.ofsy = 0;
    for (int32_t i = 0; i < objects.count; ++i) {
        CMangaVector* object = objects.Get(i);
        object->Move(-rect.x, -rect.y);
        object->PrepareThumbnail();
        object->UpdateThumbnail();
    }
    SetVectorSize(rect.width, rect.height);
    ResizeThumbnail();
    Update();
    return true;
}

void CMangaLayer::GetScaledSize(double sx, double sy, int64_t& w, int64_t& h) const
{
    w = ScaledSide(GetWidth(), sx);
    h = ScaledSide(GetHeight(), sy);
}

bool CMangaLayer::Scale(double sx, double sy, bool resizeImage, const TProgressProc& progress)
{
    if (kind != kLayerVector) {
        int64_t nw, nh;
        GetScaledSize(sx, sy, nw, nh);
        nw = std::max<int64_t>(nw, 1);  // a tiny factor still leaves one pixel
        nh = std::max<int64_t>(nh, 1);
        if (!FitsImageLimit(nw, nh)) return false;
        WithLayerImage(*this, [&](auto& image) {
            ScaleImage(image, static_cast<int32_t>(nw), static_cast<int32_t>(nh), resizeImage, progress);
        });
        ResizeMipmapLevels();
        ReapplyHalftone();
        ResizeHalftoneImage(*this);
        prop.ofsy = static_cast<int32_t>(sy * prop.ofsy);
        prop.ofsx = static_cast<int32_t>(sx * prop.ofsx);
    }
    for (int32_t i = 0; i < objects.count; ++i) objects.Get(i)->Scale(sx, sy, false);
    Update();
    return true;
}

void CMangaLayer::ScaleObjects(double sx, double sy, bool selectedOnly, bool keepPosition)
{
    for (int32_t i = 0; i < objects.count; ++i) {
        if (!selectedOnly || objects.IsSelected(i)) objects.Get(i)->Scale(sx, sy, keepPosition);
    }
}

}  // namespace vorn
