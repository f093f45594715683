/*
 * Keeps what is derived from a layer's pixels in step with them: the reduced levels, the thumbnail
 * and, for an 8-bit layer, the 1-bit halftone in image1. Changes mark levels stale, and
 * EnsureLevels or EnsureShownLevels builds them for the area asked for. A halftone that lacked
 * memory sets halftoneStale, and EnsureHalftone then tries again.
 */
#include <limits>

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"

namespace vorn {

namespace {

// Widens to whole tiles, as the halftone is rendered tile by tile: (130, 5, 10, 10) becomes (128,
// 0, 128, 128).
NRECT GridAligned(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    r.AlignToGrid(kTileSide);
    return r;
}

}  // namespace

// For round dots this rebuilds the screen and resizes image1, which empties it; drawing the dots
// is left to a following UpdateHalftone or Update.
void CMangaLayer::SetHalftone(int type, int lines)
{
    if (kind != kLayer8) return;
    if (lines < kMinHalftoneLines) lines = kMinHalftoneLines;
    prop.halftoneType = static_cast<uint8_t>(type);
    prop.halftoneLine = lines;
    halftoneStale = false;
    if (type == kHalftoneNone) {
        halftone.Free();
    } else if (type == kHalftoneCircle) {
        // Without an owner the dpi is 0, which CellSize refuses, so no retry is scheduled.
        const int dpi = owner ? owner->dpi : 0;
        // A pair the screens refuse shows the coverage for good. The screen,
        // the 1-bit rendering and its levels are caches: without memory for
        // them they are made again at the next draw (EnsureHalftone).
        const bool built = halftone.Build(type, lines, dpi) || CHalftoneData::CellSize(lines, dpi) == 0;
        // The resize stands first so that it runs even when the screen was not built.
        if (!ResizeHalftoneImage(*this) || !built) halftoneStale = true;
    }
}

void CMangaLayer::ReapplyHalftone() { SetHalftone(prop.halftoneType, prop.halftoneLine); }

void CMangaLayer::EnsureHalftone()
{
    if (!halftoneStale) return;
    // Cleared before the work, since the calls below set it again if memory runs out once more.
    halftoneStale = false;
    if (!halftone.HasPatterns())
        ReapplyHalftone();
    else if (!ResizeHalftoneImage(*this))
        halftoneStale = true;
    UpdateHalftone();
}

void CMangaLayer::UpdateHalftone()
{
    if (kind != kLayer8) return;
    // Rendering visits only the tiles within the coverage's bounds, so bits left outside them
    // would otherwise survive.
    image1.FreeAllTiles();
    mipmap1.MarkStale();
    NRECT bounds = image8.GetTileBounds();
    RenderHalftoneRect(bounds.x, bounds.y, bounds.width, bounds.height);
}

void CMangaLayer::RenderHalftoneRect(int x, int y, int w, int h)
{
    if (!HasHalftoneImage() || !halftone.HasPatterns()) return;
    // A rendering left unsized, or a tile of it not made, for want of memory.
    if (image1.width != image8.width || image1.height != image8.height) {
        halftoneStale = true;
        return;
    }
    const NRECT r = GridAligned(x, y, w, h);
    if (!ScreenCoverageTiles(image8, halftone, r, image1)) halftoneStale = true;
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

bool CMangaLayer::FitMipmapLevels()
{
    bool fits = true;
    // A chain without a base has no size to compare and counts as fitting.
    auto fit = [&](auto& chain, const auto* base) { fits = !base || chain.LevelsSizedFrom(base->width, base->height); };
    switch (kind) {
    case kLayer32: fit(mipmap32, mipmap32.Base()); break;
    case kLayer8: fit(mipmap8, mipmap8.Base()); break;
    case kLayer1: fit(mipmap1, mipmap1.Base()); break;
    default: break;
    }
    if (fits) return true;
    // Resizing empties the levels: they are built again from the image.
    const bool sized = ResizeMipmapLevels();
    MarkLevelsStale();
    return sized;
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
    // The rectangle runs from the origin to the int32 limit, so it covers an image of any size.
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

// While the halftone is what shows, only its 1-bit chain is built; the coverage's levels wait
// until they are needed.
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
    // A layer is added at the canvas size; the image read may be larger.
    ResizeThumbnail();
    Update();
    histogramStale = true;
}

// The levels, thumbnail and halftone all get the same tile-aligned rectangle, while the vector
// image is updated without one.
void CMangaLayer::UpdateRect(int x, int y, int w, int h)
{
    UpdateVectorImage();
    NRECT r = GridAligned(x, y, w, h);
    UpdateKindMipmapRect(r);
    UpdateThumbnailRect(r.x, r.y, r.width, r.height);
    RenderHalftoneRect(r.x, r.y, r.width, r.height);
}

// Marks just the levels, with the rectangle unaligned; the thumbnail and halftone are not
// refreshed.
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
    // The zero fill already is the thumbnail of an empty layer, so no rebuild is due.
    thumbnailStale = false;
    // This renders from image8 as it stands, so the image has to be emptied before ClearCaches.
    UpdateHalftone();
}

}  // namespace vorn
