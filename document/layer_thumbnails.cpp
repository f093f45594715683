#include <algorithm>
#include <cstring>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/area_resample.h"
#include "foundation/histogram.h"

namespace vorn {

namespace {

constexpr int kThumbnailLevel = 2;
// Thumbnail pixels a rectangle's redraw reads beyond it on each side.
constexpr int kThumbnailReach = 3;

// The thumbnail part showing a rectangle of a layer image, drawn from mip
// level 2 (over the level pixels the rectangle falls in) when the thumbnail
// is narrower than that level.
template <class TDst, class TImage, class TLevel, class TFromImage, class TFromLevel>
void DrawThumbnailPart(TDst& target, const TImage& image, const TLevel* level, TFromImage fromImage,
                       TFromLevel fromLevel, int x, int y, int w, int h)
{
    if (!target.pixels) return;
    if (level && target.width < level->width) {
        constexpr int kShift = kThumbnailLevel;
        constexpr int64_t kRound = (int64_t{1} << kShift) - 1;
        const int32_t lx = x >> kShift, ly = y >> kShift;
        const auto end = [](int64_t v) { return static_cast<int32_t>((v + kRound) >> kShift); };
        ResampleReadingSourceRect(fromLevel, target, *level,
                                  NRECT(lx, ly, end(int64_t{x} + w) - lx, end(int64_t{y} + h) - ly), kResampleArea,
                                  nullptr);
    } else {
        ResampleReadingSourceRect(fromImage, target, image, NRECT(x, y, w, h), kResampleArea, nullptr);
    }
}

}  // namespace

void CMangaLayer::ResizeThumbnail()
{
    NRECT fit;
    FitAspect(kThumbnailBox, kThumbnailBox, GetWidth(), GetHeight(), fit);
    // Thumbnails are drawn from the layer: without memory they stay 0 x 0
    // and show nothing.
    static_cast<void>(thumbnail32.Create(fit.width, fit.height));
    static_cast<void>(thumbnail8.Create(fit.width, fit.height));
}

void CMangaLayer::ClearThumbnails()
{
    thumbnail32.Fill(0);
    thumbnail8.Fill(0);
}

void CMangaLayer::DrawThumbnail(CImage32& target32, CImage8& target8)
{
    if (kind == kLayerVector) {
        if (target32.pixels && vectorImage.pixels)
            target32.ResampleFromRect(vectorImage, 0, 0, target32.width, target32.height, kResampleArea, nullptr);
        return;
    }
    DrawThumbnailRect(target32, target8, 0, 0, GetWidth(), GetHeight());
}

// A raster thumbnail is drawn from a mip level: it waits for its first
// reader, so that refreshing a layer builds no level.
void CMangaLayer::UpdateThumbnail()
{
    if (kind == kLayerVector)
        DrawThumbnail(thumbnail32, thumbnail8);
    else
        thumbnailStale = true;
}

void CMangaLayer::EnsureThumbnail()
{
    // Thumbnails that memory lacked for when the layer took its size are
    // made at their next reading.
    if (!thumbnail32.pixels || !thumbnail8.pixels) {
        ResizeThumbnail();
        ClearThumbnails();
        thumbnailStale = true;
    }
    if (!thumbnailStale) return;
    thumbnailStale = false;
    DrawThumbnail(thumbnail32, thumbnail8);
}

void CMangaLayer::UpdateThumbnailRect(int x, int y, int w, int h)
{
    if (!thumbnailStale) DrawThumbnailRect(thumbnail32, thumbnail8, x, y, w, h);
}

void CMangaLayer::DrawThumbnailRect(CImage32& target32, CImage8& target8, int x, int y, int w, int h)
{
    // The redrawn thumbnail pixels reach past the rectangle by their widening
    // pixel and the source pixels each one gathers.
    const int targetWidth = std::max(kind == kLayer32 ? target32.width : target8.width, 1);
    const int targetHeight = std::max(kind == kLayer32 ? target32.height : target8.height, 1);
    const int reachX = kThumbnailReach * (GetWidth() / targetWidth + (1 << kThumbnailLevel));
    const int reachY = kThumbnailReach * (GetHeight() / targetHeight + (1 << kThumbnailLevel));
    NRECT read(x, y, w, h);
    read.Inflate(reachX, reachY);
    EnsureLevels(kThumbnailLevel, read);
    switch (kind) {
    case kLayer32:
        DrawThumbnailPart(target32, image32, mipmap32.levels[kThumbnailLevel], ResampleFromTile32Rect,
                          ResampleFromTile32Rect, x, y, w, h);
        break;
    case kLayer8:
        DrawThumbnailPart(target8, image8, mipmap8.levels[kThumbnailLevel], ResampleFromTile8Rect,
                          ResampleFromTile8Rect, x, y, w, h);
        break;
    case kLayer1:
        DrawThumbnailPart(target8, image1, mipmap1.levels[kThumbnailLevel], ResampleFromTile1Rect,
                          ResampleFromTile8Rect, x, y, w, h);
        break;
    default:
        break;
    }
}

void CMangaLayer::UpdateVectorImage()
{
    if (kind != kLayerVector || !vectorImage.pixels) return;
    vectorImage.Fill(0);
    TVectorDrawParam param;
    param.scaleX = static_cast<double>(vectorImage.width) / GetCanvasWidth();
    param.scaleY = static_cast<double>(vectorImage.height) / GetCanvasHeight();
    param.antialias = prop.aa;
    for (int32_t i = 0; i < objects.count; ++i) {
        CMangaVector* object = objects.Get(i);
        if (object->prop.visible) object->Draw(vectorImage, param);
    }
    if (thumbnail32.pixels)
        thumbnail32.ResampleFromRect(vectorImage, 0, 0, thumbnail32.width, thumbnail32.height, kResampleArea, nullptr);
}

void CMangaLayer::EnsureHistogram()
{
    if (histogramStale) UpdateHistogram();
}

void CMangaLayer::UpdateHistogram()
{
    changed = false;
    histogramStale = false;
    std::memset(histogram, 0, sizeof histogram);
    std::memset(histogramR, 0, sizeof histogramR);
    std::memset(histogramG, 0, sizeof histogramG);
    std::memset(histogramB, 0, sizeof histogramB);
    if (kind == kLayer32) {
        for (int32_t i = 0; i < image32.tileCount; ++i) {
            const CImage32* tile = image32.tiles[i].get();
            if (tile) CountHistogramChannels(histogramR, histogramG, histogramB, *tile);
        }
        SumHistogramChannels(histogramR, histogramG, histogramB, histogram);
    } else if (kind == kLayer8) {
        for (int32_t i = 0; i < image8.tileCount; ++i) {
            const CImage8* tile = image8.tiles[i].get();
            if (tile) CountHistogram8(histogram, *tile);
        }
    }
}

}  // namespace vorn
