#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "foundation/histogram.h"
#include "platform/parallel_jobs.h"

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

void CMangaLayer::Update()
{
    UpdateVectorImage();
    MarkLevelsStale();
    UpdateThumbnail();
    UpdateHalftone();
}

void CMangaLayer::BeginTileRefresh()
{
    static_cast<void>(ResizeMipmapLevels());  // a cache, empty without memory
    MarkLevelsStale();
    ResizeThumbnail();
    changed = false;
    std::memset(histogram, 0, sizeof histogram);
    std::memset(histogramR, 0, sizeof histogramR);
    std::memset(histogramG, 0, sizeof histogramG);
    std::memset(histogramB, 0, sizeof histogramB);
}

void CMangaLayer::RefreshTiles(const TTilePosition* tiles, int32_t count)
{
    // The four tiles of a 2 x 2 block go to one job; each job counts into
    // histograms of its own, added to the layer's under a lock.
    std::vector<int32_t> order(static_cast<size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    auto parent = [&](int32_t i) { return std::make_pair(tiles[i].row / 2, tiles[i].column / 2); };
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return parent(a) < parent(b); });
    std::vector<size_t> groups;
    for (size_t i = 0; i < order.size(); ++i)
        if (i == 0 || parent(order[i]) != parent(order[i - 1])) groups.push_back(i);
    groups.push_back(order.size());
    std::mutex countLock;
    ParallelFor(static_cast<int32_t>(groups.size()) - 1, [&](int32_t g) {
        THistogram red = {}, green = {}, blue = {}, grey = {};
        for (size_t i = groups[g]; i < groups[g + 1]; ++i) {
            const TTilePosition& at = tiles[order[i]];
            if (kind == kLayer32) {
                if (const CImage32* tile = image32.PeekTile(at.column, at.row))
                    CountHistogramChannels(red, green, blue, *tile);
            } else if (kind == kLayer8) {
                if (const CImage8* tile = image8.PeekTile(at.column, at.row)) CountHistogram8(grey, *tile);
            }
        }
        std::lock_guard<std::mutex> hold(countLock);
        for (int v = 0; v < 256; ++v) {
            histogramR[v] += red[v];
            histogramG[v] += green[v];
            histogramB[v] += blue[v];
            histogram[v] += grey[v];
        }
    });
}

void CMangaLayer::EndTileRefresh()
{
    if (kind == kLayer32) SumHistogramChannels(histogramR, histogramG, histogramB, histogram);
    UpdateThumbnail();
    UpdateHalftone();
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
    UpdateKindMipmapRect(GridAligned(x, y, w, h));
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
