#include <limits>

#include "document/manga_engine.h"
#include "document/manga_layer.h"

namespace vorn {

namespace {

NRECT GridAligned(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    r.AlignToGrid(kTileSide);
    return r;
}

}  // namespace

void CMangaLayer::SetHalftone(int type, int lines)
{
    if (kind != kLayer8) return;
    if (lines < kMinHalftoneLines) lines = kMinHalftoneLines;
    prop.halftoneType = static_cast<uint8_t>(type);
    prop.halftoneLine = lines;
    if (type == kHalftoneNone) {
        halftone.Free();
    } else if (type == kHalftoneCircle) {
        halftone.Build(type, lines, owner ? owner->dpi : 0);
        // The 1-bit rendering and its levels are caches, empty without memory.
        static_cast<void>(image1.Resize(image8.width, image8.height));
        static_cast<void>(mipmap1.Resize());
    }
}

void CMangaLayer::ReapplyHalftone() { SetHalftone(prop.halftoneType, prop.halftoneLine); }

void CMangaLayer::UpdateHalftone()
{
    if (kind != kLayer8) return;
    image1.FreeAllTiles();
    mipmap1.MarkStale();
    NRECT bounds = image8.GetTileBounds();
    RenderHalftoneRect(bounds.x, bounds.y, bounds.width, bounds.height);
}

void CMangaLayer::RenderHalftoneRect(int x, int y, int w, int h)
{
    if (!HasHalftoneImage() || !halftone.HasPatterns()) return;
    if (image1.width != image8.width || image1.height != image8.height) return;
    const NRECT r = GridAligned(x, y, w, h);
    ScreenCoverageTiles(image8, halftone, r, image1);
    mipmap1.MarkRect(r);
}

void CMangaLayer::UpdateKindMipmapRect(const NRECT& r)
{
    switch (kind) {
    case kLayer32: mipmap32.MarkRect(r); break;
    case kLayer8: mipmap8.MarkRect(r); break;
    case kLayer1: mipmap1.MarkRect(r); break;
    default: break;
    }
}

bool CMangaLayer::ResizeMipmapLevels()
{
    switch (kind) {
    case kLayer32: return mipmap32.ResizeLevels();
    case kLayer8: return mipmap8.Resize();
    case kLayer1: return mipmap1.Resize();
    default: return true;
    }
}

void CMangaLayer::MarkLevelsStale()
{
    switch (kind) {
    case kLayer32: mipmap32.MarkStale(); break;
    case kLayer8: mipmap8.MarkStale(); break;
    case kLayer1: mipmap1.MarkStale(); break;
    default: break;
    }
}

void CMangaLayer::EnsureLevels()
{
    EnsureLevels(kChainLevels, NRECT(0, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()));
}

void CMangaLayer::EnsureLevels(int level, const NRECT& rect)
{
    switch (kind) {
    case kLayer32: mipmap32.EnsureBuilt(level, rect); break;
    case kLayer8:
        mipmap8.EnsureBuilt(level, rect);
        mipmap1.EnsureBuilt(level, rect);
        break;
    case kLayer1: mipmap1.EnsureBuilt(level, rect); break;
    default: break;
    }
}

void CMangaLayer::EnsureShownLevels(int level, const NRECT& rect, bool coverageShown)
{
    if (HasHalftoneImage() && !coverageShown)
        mipmap1.EnsureBuilt(level, rect);
    else
        EnsureLevels(level, rect);
}

void CMangaLayer::Update()
{
    UpdateVectorImage();
    MarkLevelsStale();
    UpdateThumbnail();
    UpdateHalftone();
}

void CMangaLayer::RefreshLoaded()
{
    static_cast<void>(ResizeMipmapLevels());  // a cache, empty without memory
    Update();
    histogramStale = true;
}

void CMangaLayer::UpdateRect(int x, int y, int w, int h)
{
    UpdateVectorImage();
    NRECT r = GridAligned(x, y, w, h);
    UpdateKindMipmapRect(r);
    UpdateThumbnailRect(r.x, r.y, r.width, r.height);
    RenderHalftoneRect(r.x, r.y, r.width, r.height);
}

void CMangaLayer::UpdateMipmapRect(int x, int y, int w, int h)
{
    UpdateKindMipmapRect(NRECT(x, y, w, h));
}

void CMangaLayer::ClearCaches()
{
    vectorImage.Fill(0);
    switch (kind) {
    case kLayer32: mipmap32.Clear(); break;
    case kLayer8: mipmap8.Clear(); break;
    case kLayer1: mipmap1.Clear(); break;
    default: break;
    }
    thumbnail32.Fill(0);
    thumbnail8.Fill(0);
    thumbnailStale = false;
    UpdateHalftone();
}

}  // namespace vorn
