#include "view/level_draw.h"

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

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile32& image,
                    double remainder, bool forceScaled)
{
    if (remainder == 1 && !forceScaled && BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, target, x, y, image);
    else if (remainder == 1 && !forceScaled)
        BlendTileImage32(desc, target, x, y, image);
    else
        BlendTileImage32Scaled(desc, target, x, y, remainder * image.width, remainder * image.height, image);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile8& image,
                    double remainder, bool forceScaled)
{
    if (remainder == 1 && !forceScaled && BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, target, x, y, image);
    else if (remainder == 1 && !forceScaled)
        BlendTileImage8(desc, target, x, y, image);
    else
        BlendTileImage8Scaled(desc, target, x, y, remainder * image.width, remainder * image.height, image, 0, 0,
                              image.width, image.height);
}

void DrawLevelImage(const TBltDesc& desc, CImage32& target, int x, int y, const CImageTile1& image,
                    double remainder, bool forceScaled)
{
    if (remainder == 1 && !forceScaled && BlendModeKeepsEmpty(desc.mode))
        BlendTilesIntoImage(desc, target, x, y, image);
    else if (remainder == 1 && !forceScaled)
        BlendTileImage1(desc, target, x, y, image);
    else
        BlendTileImage1Scaled(desc, target, x, y, remainder * image.width, remainder * image.height, image, 0, 0,
                              image.width, image.height);
}

}  // namespace vorn
