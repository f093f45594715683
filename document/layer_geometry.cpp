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

bool ResizeHalftoneImage(CMangaLayer& layer)
{
    if (layer.kind != kLayer8) return true;
    return layer.image1.Resize(layer.image8.width, layer.image8.height) && layer.mipmap1.Resize();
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
    // The moved image is built apart and swapped in whole, so that without
    // memory for it the layer stays as it was.
    TTiled moved;
    if (!moved.Resize(static_cast<int32_t>(fx.size), static_cast<int32_t>(fy.size)) ||
        !moved.BlendTile(TileBlitDesc<TTiled>(kBlitOr), static_cast<int32_t>(fx.place),
                         static_cast<int32_t>(fy.place), image, b.x, b.y, b.width, b.height))
        return false;
    moved.ReleaseEmptyTiles();
    image.Swap(moved);
    layer.prop.ofsx = static_cast<int32_t>(fx.offset);
    layer.prop.ofsy = static_cast<int32_t>(fy.offset);
    // The move is done whatever follows: the reduced levels and the halftone
    // rendering are caches, left empty (0 x 0) where memory for their new
    // size runs out.
    static_cast<void>(layer.ResizeMipmapLevels());
    static_cast<void>(ResizeHalftoneImage(layer));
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
    ResampleReadingSourceRect(ResampleFromTileRect, dst, src, r, kResampleArea, progress);
}
void Resample(CImageTile8& dst, const CImageTile8& src, const NRECT& r, const TProgressProc& progress)
{
    ResampleReadingSourceRect(ResampleFromTileRect8, dst, src, r, kResampleArea, progress);
}
void Resample(CImageTile1& dst, const CImageTile1& src, const NRECT& r, const TProgressProc& progress)
{
    ResampleReadingSourceRect(ResampleFromTileRect1, dst, src, r, kResampleArea, progress);
}

// False when memory ran out; the image is then incomplete.
template <class TTiled>
bool ScaleImage(TTiled& image, int32_t nw, int32_t nh, bool resizeImage, const TProgressProc& progress)
{
    // Resizing empties the image, so the source moves aside first.
    TTiled source;
    source.Swap(image);
    const NRECT r = source.GetTileBounds();
    bool done = true;
    if (resizeImage) {
        done = image.Resize(nw, nh);
        if (done && !r.IsEmpty()) Resample(image, source, r, progress);
    } else {
        TTiled scaled;
        done = scaled.Resize(nw, nh) && image.Resize(std::max(nw, source.width), std::max(nh, source.height));
        if (done && !r.IsEmpty()) Resample(scaled, source, r, progress);
        done = done && image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), 0, 0, scaled);
    }
    image.ReleaseEmptyTiles();
    return done;
}

}  // namespace

bool CMangaLayer::MoveAndTrim(int dx, int dy)
{
    const int64_t cw = GetCanvasWidth(), ch = GetCanvasHeight();
    bool done = true;
    WithLayerImage(*this, [&](auto& image) { done = MoveAndTrimImage(*this, image, dx, dy, cw, ch); });
    return done;
}

bool CMangaLayer::IsOnTileGrid() const
{
    return prop.ofsx % CImageTile32::kSide == 0 && prop.ofsy % CImageTile32::kSide == 0;
}

bool CMangaLayer::RefitToTileGrid()
{
    return kind == kLayerVector || IsOnTileGrid() || MoveAndTrim(0, 0);
}

void CMangaLayer::RefitDrawnLayerToTileGrid()
{
    const int32_t ofsx = prop.ofsx, ofsy = prop.ofsy;
    if (!RefitToTileGrid() || (prop.ofsx == ofsx && prop.ofsy == ofsy)) return;
    ResizeThumbnail();  // the image grew left or up by its offset's fraction of a tile
    Update();
}

bool CMangaLayer::GrowToTileGrid()
{
    if (kind == kLayerVector) return true;
    const int64_t side = CImageTile32::kSide;
    const int64_t left = ((prop.ofsx % side) + side) % side, top = ((prop.ofsy % side) + side) % side;
    if (left == 0 && top == 0) return true;
    if (!FitsImageLimit(GetWidth() + left, GetHeight() + top)) return false;
    bool done = true;
    WithLayerImage(*this, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        TTiled grown;
        done = grown.Resize(static_cast<int32_t>(image.width + left), static_cast<int32_t>(image.height + top)) &&
               grown.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), static_cast<int32_t>(left), static_cast<int32_t>(top),
                               image);
        if (!done) return;
        grown.ReleaseEmptyTiles();
        image.Swap(grown);
    });
    if (!done) return false;
    prop.ofsx -= static_cast<int32_t>(left);
    prop.ofsy -= static_cast<int32_t>(top);
    // The reduced levels and the halftone rendering are caches, left empty
    // where memory for their size runs out.
    static_cast<void>(ResizeMipmapLevels());
    static_cast<void>(ResizeHalftoneImage(*this));
    return true;
}

bool CMangaLayer::CropToRect(const NRECT& rect)
{
    if (!FitsImageLimit(rect.width, rect.height)) return false;
    bool done = true;
    WithLayerImage(*this, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        // Resizing empties the image, so its pixels move aside first.
        TTiled source;
        source.Swap(image);
        const int32_t x = BlitPosition(int64_t{prop.ofsx} - rect.x), y = BlitPosition(int64_t{prop.ofsy} - rect.y);
        // An image wholly outside the rectangle leaves the layer empty: the
        // blit then has nothing to draw, which is no failure.
        NRECT kept;
        kept.Intersect(NRECT(x, y, source.width, source.height), NRECT(0, 0, rect.width, rect.height));
        done = image.Resize(rect.width, rect.height) &&
               (kept.IsEmpty() || image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), x, y, source));
        image.ReleaseEmptyTiles();
        done = ResizeMipmapLevels() && done;
        ReapplyHalftone();
        done = ResizeHalftoneImage(*this) && done;
    });
    prop.ofsx = prop.ofsy = 0;
    for (int32_t i = 0; i < objects.count; ++i) {
        CMangaVector* object = objects.Get(i);
        object->Move(-rect.x, -rect.y);
        object->RedrawThumbnail();
    }
    SetVectorSize(rect.width, rect.height);
    ResizeThumbnail();
    Update();
    return done;
}

void CMangaLayer::GetScaledSize(double sx, double sy, int64_t& w, int64_t& h) const
{
    w = ScaledSide(GetWidth(), sx);
    h = ScaledSide(GetHeight(), sy);
}

bool CMangaLayer::Scale(double sx, double sy, bool resizeImage, const TProgressProc& progress)
{
    bool done = true;
    if (kind != kLayerVector) {
        int64_t nw, nh;
        GetScaledSize(sx, sy, nw, nh);
        nw = std::max<int64_t>(nw, 1);  // a tiny factor still leaves one pixel
        nh = std::max<int64_t>(nh, 1);
        if (!FitsImageLimit(nw, nh)) return false;
        WithLayerImage(*this, [&](auto& image) {
            done = ScaleImage(image, static_cast<int32_t>(nw), static_cast<int32_t>(nh), resizeImage, progress);
        });
        done = ResizeMipmapLevels() && done;
        ReapplyHalftone();
        done = ResizeHalftoneImage(*this) && done;
        prop.ofsy = static_cast<int32_t>(sy * prop.ofsy);
        prop.ofsx = static_cast<int32_t>(sx * prop.ofsx);
    }
    done = ScaleObjects(sx, sy, false, false) && done;
    // A canvas resampled to another shape changes the layer's shape too.
    ResizeThumbnail();
    Update();
    return done;
}

bool CMangaLayer::ScaleObjects(double sx, double sy, bool selectedOnly, bool keepPosition)
{
    bool done = true;
    for (int32_t i = 0; i < objects.count; ++i) {
        if (selectedOnly && !objects.IsSelected(i)) continue;
        CMangaVector* object = objects.Get(i);
        done = object->Scale(sx, sy, keepPosition) && done;
        // Other factors across than down change the thumbnail's shape.
        object->RedrawThumbnail();
    }
    return done;
}

}  // namespace vorn
