#include "view/level_draw.h"

#include "foundation/coverage_rows.h"
#include "foundation/tile_blit.h"

namespace vorn {

bool ChooseViewLevel(double zoom, TViewLevel& out)
{
    double scale = 1, remainder = 1;
    const int level = SelectMipLevel(zoom, TViewLevel::kMaxLevel, scale, remainder);
    if (level < 0) return false;
    out.level = level;
    out.scale = scale;
    out.remainder = remainder;
    return true;
}

namespace {

// Whether a level drawn at its own size must still take the stretched rules:
// a 1-bit layer's coverage levels do, unless those are the plain ones.
bool KeepsScaledRules(const TBltDesc&, const CImageTile32&) { return true; }
bool KeepsScaledRules(const TBltDesc&, const CImageTile1&) { return true; }
bool KeepsScaledRules(const TBltDesc& desc, const CImageTile8&) { return !ScaledCoverageRowIsPlain(desc); }

// Unscaled blits clip by whole pixels, so a part drawn at its own offset
// gets the whole's pixels; scaled ones are planned against the whole. At
// its own size a level's stretch reads pixel for pixel, so the plain blit,
// tile by tile, gives its pixels where the rules agree.
template <class TTiled>
void DrawLevel(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
               const TTiled& image, double remainder, bool forceScaled, CLevelSpace* space = nullptr,
               const CFinerTiles& finer = {})
{
    const double dx = x + window.x, dy = y + window.y, dw = remainder * image.width, dh = remainder * image.height;
    const TClipSize size{image.width, image.height};
    const bool scaled = remainder != 1 || (forceScaled && KeepsScaledRules(desc, image));
    if (space && scaled &&
        (space->Fits(desc, dx, dy, dw, dh, size) ||
         (!space->IsPlanned() && space->Plan(desc, window, target.Size(), dx, dy, dw, dh, size))) &&
        space->Enter(target)) {
        space->Blend(desc, image, finer);
        return;
    }
    if (space) space->Leave(target);
    if (scaled)
        DrawWholeTileImageScaled(desc, target, window, dx, dy, dw, dh, image);
    else
        DrawWholeTileImage(desc, target, x, y, image, finer);
}

TDestWindow WholeOf(const CImage32& target)
{
    TDestWindow window;
    window.whole = target.Size();
    return window;
}

}  // namespace

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile32& image,
                    double remainder, bool forceScaled)
{
    DrawLevel(desc, target, WholeOf(target), x, y, image, remainder, forceScaled);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile8& image,
                    double remainder, bool forceScaled)
{
    DrawLevel(desc, target, WholeOf(target), x, y, image, remainder, forceScaled);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile1& image,
                    double remainder, bool forceScaled)
{
    DrawLevel(desc, target, WholeOf(target), x, y, image, remainder, forceScaled);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile32& image, double remainder, bool forceScaled, CLevelSpace* space,
                    const CFinerTiles& finer)
{
    DrawLevel(desc, target, window, x, y, image, remainder, forceScaled, space, finer);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile8& image, double remainder, bool forceScaled, CLevelSpace* space,
                    const CFinerTiles& finer)
{
    DrawLevel(desc, target, window, x, y, image, remainder, forceScaled, space, finer);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile1& image, double remainder, bool forceScaled, CLevelSpace* space,
                    const CFinerTiles& finer)
{
    DrawLevel(desc, target, window, x, y, image, remainder, forceScaled, space, finer);
}

}  // namespace vorn
