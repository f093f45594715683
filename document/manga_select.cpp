#include "document/manga_select.h"

#include "foundation/area_resample.h"
#include "document/manga_core.h"
#include "foundation/tile_blit.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kTile = 128;
constexpr int kPreviewBox = 50;

NRECT GridAligned(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    r.AlignToGrid(kTile);
    return r;
}

}  // namespace

CMangaSelect::CMangaSelect()
{
    mipmap.levels[0] = &mask;
    mipmap.Resize();
    preview.Free();
}

void CMangaSelect::Assign(const CMangaSelect& other)
{
    if (&other == this) return;
    owner = other.owner;
    mask.CopyFrom(other.mask);
    ants.segments = other.ants.segments;
    mipmap.CopyLevels(other.mipmap);
    preview.CopyFrom(other.preview);
    state = other.state;
}

void CMangaSelect::UpdateCachesRect(int x, int y, int w, int h)
{
    NRECT r = GridAligned(x, y, w, h);
    mipmap.UpdateRect(r.x, r.y, r.width, r.height);
    UpdatePreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::RebuildCachesRect(int x, int y, int w, int h)
{
    NRECT r = GridAligned(x, y, w, h);
    mipmap.Clear();
    ClearPreview();
    mipmap.UpdateRect(r.x, r.y, r.width, r.height);
    UpdatePreviewRect(r.x, r.y, r.width, r.height);
}

void CMangaSelect::ClearCaches()
{
    mipmap.Clear();
    ClearPreview();
}

void CMangaSelect::FillCaches()
{
    for (int k = 1; k <= 7; ++k) mipmap.levels[k]->Fill(255);
    preview.Fill(255);
}

void CMangaSelect::UpdateCaches()
{
    mipmap.Rebuild();
    UpdatePreview();
}

void CMangaSelect::UpdatePreviewRect(int x, int y, int w, int h)
{
    if (!preview.pixels || mask.width <= 0 || mask.height <= 0) return;
    ResampleFromSourceRect(ResampleFromTile8Rect, preview, mask, x, y, w, h, kResampleNearest, nullptr);
}

void CMangaSelect::UpdatePreview() { UpdatePreviewRect(0, 0, mask.width, mask.height); }

void CMangaSelect::ResizePreview()
{
    NRECT fit;
    FitAspect(kPreviewBox, kPreviewBox, mask.width, mask.height, fit);
    preview.Create(fit.width, fit.height);
}

void CMangaSelect::ClearPreview() { preview.Fill(0); }

void CMangaSelect::Clear()
{
    mask.FreeAllTiles();
    mipmap.Clear();
    ants.Clear();
    state = kSelectNone;
}

void CMangaSelect::ResizeScaled(int width, int height, const TProgressProc& progress)
{
    if (mask.CountTiles() > 0) {
        CImageTile8 old;
        old.CopyFrom(mask);
        mask.Resize(width, height);
        NRECT b = old.GetTileBounds();
        ResampleFromSourceRect(ResampleFromTileRect8, mask, old, b.x, b.y, b.width, b.height, kResampleArea,
                               progress);
    } else {
        mask.Resize(width, height);
    }
    mipmap.Resize();
    UpdateCaches();
    ants.Build(mask);
}

void CMangaSelect::ResizeCanvas(const NRECT& rect)
{
    if (mask.CountTiles() > 0) {
        CImageTile8 old;
        old.CopyFrom(mask);
        mask.Resize(rect.width, rect.height);
        TBltDesc8 orBlit;
        orBlit.mode = kBlitOr;
        mask.BlendTile(orBlit, -rect.x, -rect.y, old);
    } else {
        mask.Resize(rect.width, rect.height);
    }
    mipmap.Resize();
    UpdateCaches();
    ants.Build(mask);
}

void CMangaSelect::MarkChanged()
{
    changed = true;
    changedTime = GetTickMs();
}

int64_t CMangaSelect::GetMemorySize() const
{
    return TiledImageBytes(mask) + LevelBytes(mipmap);
}

}  // namespace vorn
