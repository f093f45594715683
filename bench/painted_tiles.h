#pragma once
// The painted tiles of the pages the file benchmarks save and open: line
// art and flat colour in the tiles of one colour of a checkerboard, so that
// they pack as drawn pages pack.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/image_tile.h"

namespace vorn {

// Antialiased strokes over a flat patch in the tile's lower right, shifted
// by `seed` so that tiles differ: coverage 0..255 per pixel.
inline std::vector<uint8_t> CoverageTile(int seed)
{
    std::vector<uint8_t> cover(kTileSide * kTileSide, 0);
    const double cx = 40.0 + seed % 37, cy = 60.0 - seed % 23;
    for (int y = 0; y < kTileSide; ++y) {
        for (int x = 0; x < kTileSide; ++x) {
            const double d1 = std::fabs(std::hypot(x - cx, y - cy) - 30.0);
            const double d2 = std::fabs((x - y * 0.7 - seed % 50) / 1.22);
            const double c = std::max(0.0, std::min(1.0, 1.8 - std::min(d1, d2 / 2.0)));
            const bool patch = x > 80 + seed % 20 && y > 90;
            cover[y * kTileSide + x] = patch ? 255 : static_cast<uint8_t>(c * 255);
        }
    }
    return cover;
}

// Sixteen different coverage tiles.
inline std::vector<std::vector<uint8_t>> CoverageTiles()
{
    std::vector<std::vector<uint8_t>> tiles;
    for (int s = 0; s < 16; ++s) tiles.push_back(CoverageTile(s * 7));
    return tiles;
}

// Paints the tiles of one colour of a checkerboard, the colour alternating
// with the layer's `index`, from the coverage tiles: 32-bit pixels in
// `colour` (RGB) with the coverage as alpha, 8-bit pixels the coverage,
// 1-bit pixels set where it reaches half.
template <class TTiled>
void PaintCheckerTiles(TTiled& image, int index, uint32_t colour, const std::vector<std::vector<uint8_t>>& tiles)
{
    for (int r = 0; r < image.gridRows; ++r) {
        for (int c = 0; c < image.gridColumns; ++c) {
            if ((r + c + index) % 2) continue;
            const std::vector<uint8_t>& cover = tiles[(r * 3 + c + index) % tiles.size()];
            uint8_t* out = TTiled::TileRow(image.GetTile(c, r), 0);
            for (int p = 0; p < kTileSide * kTileSide; ++p) {
                if constexpr (TTiled::kBits == 32) {
                    const uint32_t v = cover[p] ? (uint32_t{cover[p]} << 24) | colour : 0;
                    std::memcpy(out + 4 * p, &v, 4);
                } else if constexpr (TTiled::kBits == 8) {
                    out[p] = cover[p];
                } else if (cover[p] >= 128) {
                    out[p / 8] |= static_cast<uint8_t>(1 << (p % 8));
                }
            }
        }
    }
}

}  // namespace vorn
