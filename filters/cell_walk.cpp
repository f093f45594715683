#include "filters/cell_walk.h"

namespace vorn {

bool CCellMask::Load(const TFilterArea& area, int32_t column, int32_t row)
{
    rows = nullptr;
    if (!area.mask) return true;
    if (area.maskOffsetX == 0 && area.maskOffsetY == 0) {
        const CImage8* tile = area.mask->PeekTile(column, row);
        if (!tile) return false;
        // A tile on the mask's right or bottom edge holds pixels past it,
        // which select-all and inverse fill; past the canvas nothing is
        // selected, so such a tile is read pixel by pixel.
        const bool inside = (column + 1) * 128 <= area.mask->width && (row + 1) * 128 <= area.mask->height;
        if (inside) {
            rows = CImageTile8::TileRow(tile, 0);
            return true;
        }
    }
    const int32_t x0 = column * 128 + area.maskOffsetX, y0 = row * 128 + area.maskOffsetY;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) buffer[y * 128 + x] = area.mask->GetPixel(x0 + x, y0 + y);
    rows = buffer;
    return true;
}

}  // namespace vorn
