#pragma once
#include <array>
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

// The level array every chain shares: levels[0] the source, null until the
// owner sets it and never owned; levels 1 .. Levels point at the chain's own
// levels, held in the chain and made by their default constructor (an empty
// 0 x 0 tiled image, a 1 x 1 plain image).
template <class TLevel, int Levels>
class CMipLevels {
public:
    std::array<TLevel*, Levels + 1> levels{};

    CMipLevels()
    {
        for (int k = 1; k <= Levels; ++k) levels[k] = &owned[k - 1];
    }
    CMipLevels(const CMipLevels&) = delete;
    CMipLevels& operator=(const CMipLevels&) = delete;

    // Exchanges the owned levels with another chain's, each keeping its own
    // level 0: for owners that exchange their level-0 images too. TLevel
    // must have Swap; nothing is allocated.
    void SwapOwned(CMipLevels& other)
    {
        for (int k = 0; k < Levels; ++k) owned[k].Swap(other.owned[k]);
    }

    // Whether every owned level has the size ResizeLevelsFrom gives it.
    bool LevelsSizedFrom(int32_t width, int32_t height) const
    {
        for (int k = 1; k <= Levels; ++k)
            if (levels[k]->width != MipLevelSize(width, k) || levels[k]->height != MipLevelSize(height, k)) return false;
        return true;
    }

    // Never picks the last level: -1 at or below 0.5^Levels.
    static int SelectLevel(double scale, double& levelScale, double& remainder)
    {
        return SelectMipLevel(scale, Levels - 1, levelScale, remainder);
    }

private:
    std::array<TLevel, Levels> owned;

protected:
    // Sizes every owned level from a level-0 size and empties it; false when
    // a level's grid cannot be allocated (that level is then 0 x 0).
    [[nodiscard]] bool ResizeLevelsFrom(int32_t width, int32_t height)
    {
        bool sized = true;
        for (int k = 1; k <= Levels; ++k)
            sized = levels[k]->Resize(MipLevelSize(width, k), MipLevelSize(height, k)) && sized;
        return sized;
    }
};

// A chain over a tiled image: levels 1 .. Levels are tiled images of the same
// kind (or 8-bit coverage over a 1-bit source, see CMipmapTile2).
template <class TTiled, int Levels>
class CMipmapTile : public CMipLevels<TTiled, Levels> {
public:
    // Sizes every owned level from level 0 and empties it; nothing without
    // a source. False when a level cannot be allocated.
    [[nodiscard]] bool ResizeLevels()
    {
        const TTiled* source = this->levels[0];
        return !source || this->ResizeLevelsFrom(source->width, source->height);
    }

    // 32-bit chains: every level rebuilt from the one above; false without a
    // source.
    bool Rebuild();
};

// A chain over a 1-bit source whose levels are 8-bit coverage; levels[0]
// stays null, the source has its own pointer.
template <class TSource, class TLevel, int Levels>
class CMipmapTile2 : public CMipLevels<TLevel, Levels> {
public:
    TSource* source = nullptr;  // level 0, not owned

    // As CMipmapTile::ResizeLevels.
    [[nodiscard]] bool ResizeLevels() { return !source || this->ResizeLevelsFrom(source->width, source->height); }
};

// A chain over a plain 32-bit image (textures and fill styles): level 0 null
// until the owner sets it, eight owned levels created as 1 x 1 images.
template <class TImage, int Levels, class TPixel>
class CMipmap : public CMipLevels<TImage, Levels> {};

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
