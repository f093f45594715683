#pragma once
#include <cstdint>

#include "foundation/image_tile.h"

namespace vorn {

// A quarter's side: half a tile's.
constexpr int32_t kHalfTile = kTileSide / 2;

// The tiles of the finer level a mip level was halved from. Each quarter of
// a level tile is the reduction of one finer tile, and zeros halve to zeros,
// so a quarter whose finer tile is absent holds nothing and a blend that
// leaves empty pixels alone can pass it over unread. Without a finer level
// (a level 0, a picture of its own) every quarter may hold something.
class CFinerTiles {
public:
    CFinerTiles() = default;
    template <class TTiled>
    explicit CFinerTiles(const TTiled& finer) : image(&finer), present(&Present<TTiled>)
    {
    }

    static constexpr uint8_t kLeft = 1, kRight = 2, kBoth = kLeft | kRight;
    // The quarters (kLeft, kRight) of level tile `column` that row y of the
    // level crosses and that may hold something.
    uint8_t RowQuarters(int32_t column, int32_t y) const
    {
        if (!present) return kBoth;
        const int32_t row = y / kHalfTile;
        return static_cast<uint8_t>((present(image, 2 * column, row) ? kLeft : 0) |
                                    (present(image, 2 * column + 1, row) ? kRight : 0));
    }

private:
    template <class TTiled>
    static bool Present(const void* tiled, int32_t column, int32_t row)
    {
        return static_cast<const TTiled*>(tiled)->HasTile(column, row);
    }

    const void* image = nullptr;
    bool (*present)(const void*, int32_t, int32_t) = nullptr;
};

}  // namespace vorn
