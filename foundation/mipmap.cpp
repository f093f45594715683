/*
 * Picks the mip level for a drawing scale and rebuilds 32-bit chains by repeated halving.
 */
#include "foundation/mipmap.h"

#include "foundation/mip_reduce.h"

namespace vorn {

int SelectMipLevel(double scale, int maxLevel, double& levelScale, double& remainder)
{
    if (scale > 0.5) {
        levelScale = 1.0;
        remainder = scale;
        return 0;
    }
    double size = 0.5;  // 0.5^k
    for (int k = 1; k <= maxLevel; ++k, size *= 0.5) {
        // Scale 0.3 exceeds 0.25 at k = 1, giving level 1 and remainder 0.6.
        if (scale > size * 0.5) {
            levelScale = size;
            remainder = scale / size;
            return k;
        }
    }
    return -1;
}

void HalveTile32(CImageTile32* destination, const CImageTile32* source)
{
    HalveTileWith<TReduce32>(destination, source);
}

template <>
bool CMipmapTile<CImageTile32, 7>::Rebuild()
{
    if (!levels[0]) return false;
    // Ascending order matters: each pass after the first reads the level the previous one wrote.
    for (int k = 0; k < 7; ++k) HalveTile32(levels[k + 1], levels[k]);
    return true;
}

}  // namespace vorn
