#pragma once
#include <cstdint>

#include "foundation/image_tile.h"

namespace vorn {

// Mip chains: level k is the image reduced by 2^k on each axis. Level 0 is
// the source, set by the owner and never owned; the other levels are owned.
// A level's size comes from level 0: trunc(size x 0.5^k), lowered to even.
inline int32_t MipLevelSize(int32_t size, int level)
{
    const int32_t reduced = size > 0 ? size >> level : 0;
    return reduced & ~1;
}

// The level to draw from for a wanted scale: 0 above 0.5, else the first k in
// 1 .. maxLevel with scale > 0.5^(k + 1), giving the level's scale 0.5^k and
// the remainder scale / 0.5^k in (0.5, 1]; -1 (out values untouched) at or
// below 0.5^(maxLevel + 1).
int SelectMipLevel(double scale, int maxLevel, double& levelScale, double& remainder);

// A chain over a tiled image: levels 1 .. Levels are tiled images of the same
// kind (or 8-bit coverage over a 1-bit source, see CMipmapTile2).
template <class TTiled, int Levels>
class CMipmapTile {
public:
    TTiled* levels[Levels + 1];  // [0] the source, [1..] owned

    CMipmapTile()
    {
        levels[0] = nullptr;
        for (int k = 1; k <= Levels; ++k) levels[k] = new TTiled();
    }
    ~CMipmapTile() { FreeLevels(); }
    CMipmapTile(const CMipmapTile&) = delete;
    CMipmapTile& operator=(const CMipmapTile&) = delete;

    void FreeLevels()
    {
        for (int k = 1; k <= Levels; ++k) {
            delete levels[k];
            levels[k] = nullptr;
        }
    }

    // Sizes every owned level from level 0 and empties it; nothing without
    // a source.
    bool ResizeLevels()
    {
        if (!levels[0]) return true;
        for (int k = 1; k <= Levels; ++k) {
            levels[k]->Resize(MipLevelSize(levels[0]->width, k), MipLevelSize(levels[0]->height, k));
        }
        return true;
    }

    // 32-bit chains: every level rebuilt from the one above; false without a
    // source.
    bool Rebuild();

    // Never picks the last level.
    static int SelectLevel(double scale, double& levelScale, double& remainder)
    {
        return SelectMipLevel(scale, Levels - 1, levelScale, remainder);
    }
};

// A chain over a 1-bit source whose levels are 8-bit coverage.
template <class TSource, class TLevel, int Levels>
class CMipmapTile2 {
public:
    TSource* source = nullptr;   // level 0, not owned
    TLevel* levels[Levels + 1];  // [0] unused (null), [1..] owned

    CMipmapTile2()
    {
        levels[0] = nullptr;
        for (int k = 1; k <= Levels; ++k) levels[k] = new TLevel();
    }
    ~CMipmapTile2() { FreeLevels(); }
    CMipmapTile2(const CMipmapTile2&) = delete;
    CMipmapTile2& operator=(const CMipmapTile2&) = delete;

    void FreeLevels()
    {
        for (int k = 1; k <= Levels; ++k) {
            delete levels[k];
            levels[k] = nullptr;
        }
    }

    bool ResizeLevels()
    {
        if (!source) return true;
        for (int k = 1; k <= Levels; ++k) {
            levels[k]->Resize(MipLevelSize(source->width, k), MipLevelSize(source->height, k));
        }
        return true;
    }

    static int SelectLevel(double scale, double& levelScale, double& remainder)
    {
        return SelectMipLevel(scale, Levels - 1, levelScale, remainder);
    }
};

// A chain over a plain 32-bit image (textures and fill styles): level 0 null
// until the owner sets it, eight owned levels created as 1 x 1 images.
template <class TImage, int Levels, class TPixel>
class CMipmap {
public:
    TImage* levels[Levels + 1];

    CMipmap()
    {
        levels[0] = nullptr;
        for (int k = 1; k <= Levels; ++k) levels[k] = new TImage(1, 1);
    }
    ~CMipmap() { FreeLevels(); }
    CMipmap(const CMipmap&) = delete;
    CMipmap& operator=(const CMipmap&) = delete;

    void FreeLevels()
    {
        for (int k = 1; k <= Levels; ++k) {
            delete levels[k];
            levels[k] = nullptr;
        }
    }

    // Never picks the last level: -1 at or below 0.5^Levels.
    static int SelectLevel(double scale, double& levelScale, double& remainder)
    {
        return SelectMipLevel(scale, Levels - 1, levelScale, remainder);
    }
};

// The half-size reduction of a 32-bit tiled image into another: the
// destination is emptied, a uniform source tile becomes one 64 x 64 fill,
// other tiles the alpha-weighted 2 x 2 means; zero results create no tile.
// Nothing when either is missing.
void HalveTile32(CImageTile32* destination, const CImageTile32* source);

using CMipmapTile32 = CMipmapTile<CImageTile32, 7>;
template <>
bool CMipmapTile<CImageTile32, 7>::Rebuild();
using CMipmap32 = CMipmap<CImage32, 8, TBpp32>;

}  // namespace vorn
