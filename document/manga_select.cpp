/*
 * Keeps a selection as an 8-bit tiled mask together with what is derived from it: reduced levels,
 * a small preview and the outline segments. Changes to part of the mask refresh the levels and
 * preview over a grid-aligned rectangle. Both resizing methods set the old mask aside, size a new
 * one, bring the old content over and only then rebuild the derived data, because each of those is
 * read from the finished mask.
 */
#include "document/manga_select.h"

#include "foundation/area_resample.h"
#include "document/layer_image.h"
#include "document/manga_core.h"
#include "foundation/tile_blit.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kPreviewBox = 50;

NRECT GridAligned(int x, int y, int w, int h)
{
    NRECT r(x, y, w, h);
    r.AlignToGrid(kTileSide);
    return r;
}

}  // namespace

CMangaSelect::CMangaSelect()
{
    mipmap.levels[0] = &mask;
    static_cast<void>(mipmap.Resize());  // levels of a 0 x 0 mask need no pixels
    preview.Free();
}

// Copying goes on after a failure, since each call stands before "&& copied", and false reports
// that some part is incomplete.
bool CMangaSelect::Assign(const CMangaSelect& other)
{
    if (&other == this) return true;
    owner = other.owner;
    bool copied = mask.CopyFrom(other.mask);
    ants.segments = other.ants.segments;
    copied = mipmap.CopyLevels(other.mipmap) && copied;
    copied = CopyPlainImage(preview, other.preview) && copied;
    state = other.state;
    return copied;
}

void CMangaSelect::UpdateCachesRect(int x, int y, int w, int h)
{
    NRECT r = GridAligned(x, y, w, h);
    mipmap.UpdateRect(r.x, r.y, r.width, r.height);
    UpdatePreviewRect(r.x, r.y, r.width, r.height);
}

// Everything is emptied first and only the rectangle is built again, so the mask must hold nothing
// selected outside it; otherwise use UpdateCaches.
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
    bool filled = true;
    // Level 0 is the mask itself, so filling starts at 1. The mask is not written here and has to
    // be fully selected already for the caches to match it.
    for (int k = 1; k <= kChainLevels; ++k) filled = mipmap.levels[k]->Fill(255) && filled;
    if (!filled) mipmap.MarkStale();  // built from the mask at the next draw
    preview.Fill(255);
}

void CMangaSelect::UpdateCaches()
{
    mipmap.Rebuild();
    UpdatePreview();
}

void CMangaSelect::UpdatePreviewRect(int x, int y, int w, int h)
{
    // A preview that got no memory, or an empty mask, leaves nothing to draw.
    if (!preview.pixels || mask.width <= 0 || mask.height <= 0) return;
    ResampleFromSourceRect(ResampleFromTile8Rect, preview, mask, x, y, w, h, kResampleNearest, nullptr);
}

void CMangaSelect::UpdatePreview() { UpdatePreviewRect(0, 0, mask.width, mask.height); }

void CMangaSelect::ResizePreview()
{
    NRECT fit;
    FitAspect(kPreviewBox, kPreviewBox, mask.width, mask.height, fit);
    static_cast<void>(preview.Create(fit.width, fit.height));  // a cache: 0 x 0 without memory
}

void CMangaSelect::ClearPreview() { preview.Fill(0); }

void CMangaSelect::Clear()
{
    mask.FreeAllTiles();
    mipmap.Clear();
    ants.Clear();
    state = kSelectNone;
}

bool CMangaSelect::ResizeScaled(int width, int height, const TProgressProc& progress)
{
    // Resizing empties the mask, so its tiles move aside first.
    CImageTile8 old;
    old.Swap(mask);
    bool done = mask.Resize(width, height);
    if (done && old.CountTiles() > 0) {
        ResampleReadingSourceRect(ResampleFromTileRect8, mask, old, old.GetTileBounds(), kResampleArea, progress);
    }
    // The levels are resized even after a failure above, so that they fit the mask's new size
    // before UpdateCaches builds them.
    done = mipmap.Resize() && done;
    UpdateCaches();
    ants.Build(mask);
    return done;
}

// The rectangle is the new canvas in the old canvas's coordinates. Growing an 800 x 600 canvas by
// 10 pixels on the left gives x = -10, which lies outside the old one, so a whole-canvas selection
// becomes a shape.
bool CMangaSelect::ResizeCanvas(const NRECT& rect)
{
    // A whole-canvas selection covers the new canvas only when it lies
    // within the old one; the undo history and the menus read the kind as
    // "every pixel selected".
    if (state == kSelectAll && !NRECT(0, 0, mask.width, mask.height).ContainsRect(rect)) state = kSelectShape;
    CImageTile8 old;
    old.Swap(mask);
    bool done = mask.Resize(rect.width, rect.height);
    if (done && old.CountTiles() > 0) {
        TBltDesc8 orBlit;
        orBlit.mode = kBlitOr;
        // The new mask starts at zero, so OR leaves the old values as they were. The negated
        // corner shifts them: with rect.x = 100, a pixel at x = 120 lands at 20, and what falls
        // outside the new canvas is lost.
        done = mask.BlendTile(orBlit, -rect.x, -rect.y, old);
    }
    done = mipmap.Resize() && done;
    UpdateCaches();
    ants.Build(mask);
    return done;
}

void CMangaSelect::MarkChanged()
{
    changed = true;
    changedTime = GetTickMs();
}

// Counts the mask and its levels; the preview and the outline are left out.
int64_t CMangaSelect::GetMemorySize() const
{
    return TiledImageBytes(mask) + LevelBytes(mipmap);
}

}  // namespace vorn
