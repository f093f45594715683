#include "filters/cell_walk.h"

namespace vorn {

bool CCellMask::Load(const TFilterArea& area, int32_t column, int32_t row)
{
    rows = nullptr;
    if (!area.mask) return true;
    if (area.maskOffsetX == 0 && area.maskOffsetY == 0) {
        const CImage8* tile = area.mask->PeekTile(column, row);
        if (!tile) return false;
        rows = CImageTile8::TileRow(tile, 0);
        return true;
    }
    const int32_t x0 = column * 128 + area.maskOffsetX, y0 = row * 128 + area.maskOffsetY;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) buffer[y * 128 + x] = area.mask->GetPixel(x0 + x, y0 + y);
    rows = buffer;
    return true;
}

}  // namespace vorn
