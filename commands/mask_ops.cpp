/*
 * Whole-image helpers for 8-bit tiled masks: a pixel operation, a bounding box and a content test.
 * They differ in how they meet absent tiles: the operation creates them, while the content test
 * skips them as zeros.
 */
#include "commands/mask_ops.h"

#include <algorithm>

namespace vorn {

bool ApplyPixelOp(CImageTile8& image, int op, uint8_t value)
{
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            // GetTile creates an absent tile, unlike PeekTile below; an inversion must also reach
            // pixels that were zero only because no tile existed.
            CImage8* tile = image.GetTile(column, row);
            if (!tile) return false;
            tile->ApplyPixelOp(op, value);
        }
    }
    return true;
}

NRECT GetValueBounds(const CImageTile8& image, uint8_t value, bool match)
{
    // The limits start inverted so that the first hit replaces all four, and right stays -1
    // without one. Hits at x 3 and 7 give a width of 5.
    int32_t left = image.width, right = -1, top = image.height, bottom = -1;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if ((image.GetPixel(x, y) == value) != match) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return NRECT();
    return NRECT(left, top, right - left + 1, bottom - top + 1);
}

bool HasContent(const CImageTile8& image)
{
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const CImage8* tile = image.PeekTile(column, row);
            if (!tile) continue;
            // Pixels past the canvas edge inside a border tile are not content.
            const int32_t x0 = column * CImageTile8::kSide, y0 = row * CImageTile8::kSide;
            // An image 10 pixels wider than one tile has only 10 columns read in its second tile.
            const int32_t w = std::min(CImageTile8::kSide, image.width - x0);
            const int32_t h = std::min(CImageTile8::kSide, image.height - y0);
            for (int32_t y = 0; y < h; ++y) {
                const uint8_t* p = CImageTile8::TileRow(tile, y);
                for (int32_t x = 0; x < w; ++x)
                    if (p[x]) return true;
            }
        }
    }
    return false;
}

}  // namespace vorn
