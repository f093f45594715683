#include "vector/manga_vector.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "foundation/area_resample.h"
#include "foundation/image_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr TBpp32 kGuideFrameColour = 0xFF000000;
constexpr int kGuideFrameOpacity = 64;
constexpr int kGuideFrameInsets[] = {4, 8};  // the two frames of a comic page guide thumbnail
constexpr int kThumbnailMarginDivisor = 8;   // shapes keep an eighth of their size around them

bool IsImageKind(int8_t kind) { return kind == kVectorImage || kind == kVectorText; }

uint64_t NewIdentity()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

CMangaVector::CMangaVector() : identity(NewIdentity())
{
    mip32.levels[0] = &image32;
    mip8.levels[0] = &image8;
    mip1.source = &image1;
}

bool CMangaVector::Assign(const CMangaVector& source, const TCanvasInfo* doc)
{
    document = doc;
    if (&source == this) return true;
    bool copied = true;
    prop = source.prop;
    rotation = source.rotation;
    pointRotation = source.pointRotation;
    box = source.box;
    filler.Assign(source.filler);
    // A text keeps the source's picture where it renders at the source's
    // resolution, so that undo puts back what was shown; at another one it
    // is rendered anew, sized as its points are there. Rendering it at the
    // same resolution only to drop the picture would make every copy of a
    // large text (undo steps of its layer, duplicates, pastes) as slow as
    // typing it, and refuse one for memory a copy does not need.
    const bool keepPicture = prop.kind != kVectorText || CanvasDpi(doc) == CanvasDpi(source.document);
    if (prop.kind == kVectorText) {
        balloon.Assign(source.balloon);
        if (!keepPicture) copied = RenderText(balloon);
    }
    if (IsImageKind(prop.kind) && keepPicture) {
        depth = source.depth;
        if (depth == 32) copied = image32.CopyFrom(source.image32) && copied;
        if (depth == 8) copied = image8.CopyFrom(source.image8) && copied;
        if (depth == 1) copied = image1.CopyFrom(source.image1) && copied;
        BuildImageMipmaps();
        if (!source.fileData.empty()) {
            fileData = source.fileData;
            fileExt = source.fileExt;
        }
    }
    vertices = source.vertices;
    if (prop.kind == kVectorStroke) strokePoints = source.strokePoints;
    // The thumbnails are caches, drawn again when empty.
    static_cast<void>(thumb32.CopyFrom(source.thumb32));
    static_cast<void>(thumb8.CopyFrom(source.thumb8));
    return copied;
}

void CMangaVector::SwapContent(CMangaVector& other)
{
    std::swap(prop, other.prop);
    std::swap(rotation, other.rotation);
    std::swap(pointRotation, other.pointRotation);
    std::swap(box, other.box);
    filler.Swap(other.filler);
    std::swap(balloon, other.balloon);
    std::swap(depth, other.depth);
    image32.Swap(other.image32);
    image8.Swap(other.image8);
    image1.Swap(other.image1);
    SwapChainLevels(mip32, other.mip32);
    SwapChainLevels(mip8, other.mip8);
    SwapChainLevels(mip1, other.mip1);
    fileData.swap(other.fileData);
    fileExt.swap(other.fileExt);
    vertices.swap(other.vertices);
    strokePoints.swap(other.strokePoints);
    thumb32.Swap(other.thumb32);
    thumb8.Swap(other.thumb8);
}

void CMangaVector::SetPosition(int32_t x, int32_t y)
{
    if (!prop.IsBoxObject()) return;
    box.x = x;
    box.y = y;
}

int CMangaVector::GetThumbnailDepth() const
{
    return IsImageKind(prop.kind) && (depth == 8 || depth == 1) ? 8 : 32;
}

void CMangaVector::PrepareThumbnail()
{
    NRECT fit;
    if (IsImageKind(prop.kind)) {
        int32_t w = 0, h = 0;
        if (depth == 32) w = image32.width, h = image32.height;
        if (depth == 8) w = image8.width, h = image8.height;
        if (depth == 1) w = image1.width, h = image1.height;
        FitAspect(kThumbnailSide, kThumbnailSide, w, h, fit);
    } else if (prop.kind == kVectorComicGuide) {
        fit.Set(0, 0, kGuideThumbnailWidth, kThumbnailSide);
    } else {
        const NRECT bounds = GetBounds();
        FitAspect(kThumbnailSide, kThumbnailSide, bounds.width, bounds.height, fit);
    }
    // Without memory the thumbnails stay 0 x 0 and show nothing.
    static_cast<void>(thumb32.Create(fit.width, fit.height));
    static_cast<void>(thumb8.Create(fit.width, fit.height));
    thumb32.Fill(kWhite);
    thumb8.Fill(0);
}

void CMangaVector::DrawThumbnail(CImage32& target32, CImage8& target8)
{
    if (IsImageKind(prop.kind)) {
        if (depth == 32)
            ResampleFromTile32Rect(target32, image32, 0, 0, target32.width, target32.height, kResampleArea, {});
        if (depth == 8)
            ResampleFromTile8Rect(target8, image8, 0, 0, target8.width, target8.height, kResampleArea, {});
        if (depth == 1)
            ResampleFromTile1Rect(target8, image1, 0, 0, target8.width, target8.height, kResampleArea, {});
        return;
    }
    if (prop.kind == kVectorComicGuide) {
        target32.Fill(kWhite);
        for (int inset : kGuideFrameInsets)
            DrawRectOutline32(target32, inset, inset, target32.width - 2 * inset, target32.height - 2 * inset,
                              kGuideFrameColour, kGuideFrameOpacity);
        return;
    }
    NRECT grown = GetBounds();
    grown.Inflate(grown.width / kThumbnailMarginDivisor, grown.height / kThumbnailMarginDivisor);
    // A shape without extent on one axis (a flat rectangle) still maps to
    // finite thumbnail pixels.
    grown.width = std::max(grown.width, 1);
    grown.height = std::max(grown.height, 1);
    TVectorDrawParam param;
    param.scaleX = static_cast<double>(target32.width) / grown.width;
    param.scaleY = static_cast<double>(target32.height) / grown.height;
    param.offsetX = -param.scaleX * grown.x;
    param.offsetY = -param.scaleY * grown.y;
    param.antialias = kVectorAntialiasOn;
    target32.Fill(0);
    Draw(target32, param);
}

}  // namespace vorn
