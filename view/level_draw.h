#pragma once
#include <cmath>

#include "foundation/manga_mipmap.h"
#include "foundation/blit_desc.h"
#include "foundation/image32.h"
#include "foundation/image_tile.h"
#include "foundation/mipmap.h"
#include "foundation/scaled_blit.h"
#include "foundation/tile_blit.h"

namespace vorn {

// The mip level the view draws from at a zoom: level 0 above 0.5, else the
// level whose remainder zoom / scale lies in (0.5, 1]. Layers are never
// drawn from more than twice the resolution needed.
struct TViewLevel {
    static constexpr int kMaxLevel = 6;

    int level = 0;
    double scale = 1.0;      // 0.5^level
    double remainder = 1.0;  // what is left to scale at that level
};

// False at or below zoom 1/128, where nothing is drawn.
bool ChooseViewLevel(double zoom, TViewLevel& out);

// Draws a whole tiled image with its top-left corner at (x, y) of the
// target: unscaled when the remainder is exactly 1 and nothing forces the
// scaled blit's rules, else stretched to remainder times its size. (Forced
// at a remainder of 1, 8-bit coverage whose stretched rules are the plain
// ones is drawn unscaled, with the same pixels.) 8-bit coverage and 1-bit
// ink are painted in the descriptor's paint colour.
void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile32& image,
                    double remainder, bool forceScaled);
void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile8& image,
                    double remainder, bool forceScaled);
void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile1& image,
                    double remainder, bool forceScaled);

// The same into a target that is a part of a larger image (TDestWindow), x
// and y in the target's own pixels: the part gets exactly the pixels that
// drawing into the whole gives it. With a level space, a scaled blit goes
// through it where it fits the space's plan (the first such blit plans it)
// and the space can hold the target's pixels exactly; the target's pixels
// are gathered back from it before any other blit. A mip level drawn with
// the level it was halved from (`finer`) passes over the quarters of its
// tiles that level leaves empty.
void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile32& image, double remainder, bool forceScaled, CLevelSpace* space = nullptr,
                    const CFinerTiles& finer = {});
void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile8& image, double remainder, bool forceScaled, CLevelSpace* space = nullptr,
                    const CFinerTiles& finer = {});
void DrawLevelImage(const TBltDesc& desc, CImage32& target, const TDestWindow& window, int x, int y,
                    const CImageTile1& image, double remainder, bool forceScaled, CLevelSpace* space = nullptr,
                    const CFinerTiles& finer = {});

// Calls f(level image, forceScaled, finer) with the image of a chain at a
// level: the base at level 0, the owned reduction above it, with the level
// it was halved from. The reduced levels of a 1-bit chain are 8-bit and
// always take the scaled blit's rules.
template <class TBase, class TChain, class F>
void WithChainLevel(const TBase& base, const TChain& chain, int level, bool reducedScaled, F&& f)
{
    if (level == 0) {
        f(base, false, CFinerTiles());
        return;
    }
    if (!chain.levels[level]) return;
    f(*chain.levels[level], reducedScaled, level == 1 ? CFinerTiles(base) : CFinerTiles(*chain.levels[level - 1]));
}

template <class F>
void WithLevel(const CImageTile32& base, const CMipmapTile32& chain, int level, F&& f)
{
    WithChainLevel(base, chain, level, false, f);
}

template <class F>
void WithLevel(const CImageTile8& base, const CMangaMipmap8& chain, int level, F&& f)
{
    WithChainLevel(base, chain, level, false, f);
}

template <class F>
void WithLevel(const CImageTile1& base, const CMangaMipmap1& chain, int level, F&& f)
{
    WithChainLevel(base, chain, level, true, f);
}

// A canvas-image position: the zoomed point floored.
inline int FloorToInt(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace vorn
