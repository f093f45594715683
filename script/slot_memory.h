#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "foundation/image_tile.h"

namespace vorn {

// The memory the scratch slots of the script buffer hold, against one cap
// for the slots of all depths together. A script function asks before it
// writes into a slot: the tiles its write could make (the absent ones under
// the part it may write), with what the slots hold, must stay within the
// cap. What a write really made or freed is counted when the next function
// asks, over the same part only, so a loop of small writes costs no more
// than its writes.
class CSlotMemory {
public:
    static constexpr size_t kMaxBytes = size_t{1} << 30;

    explicit CSlotMemory(size_t cap = kMaxBytes) : cap_(cap) {}

    // Starts the count again at `held` bytes, with no write pending.
    void Restart(size_t held);
    // The bytes held at the last count.
    size_t Held() const { return held_; }

    // Whether a write into the part of the image from (x0, y0) to (x1, y1)
    // (pixels, either order, any range; clipped to the image) fits.
    template <class TTile>
    bool MayWrite(const TTile& image, double x0, double y0, double x1, double y1);
    // Whether the image may be replaced by one of `bytes` (a new size or a
    // copy); the old one counts as held until the replacement is done.
    template <class TTile>
    bool MayReplace(const TTile& image, size_t bytes);

    // All an image holds: its grid, its row buffer and its present tiles.
    template <class TTile>
    static size_t BytesOf(const TTile& image);
    // What an empty image of the size would hold.
    template <class TTile>
    static size_t EmptyBytes(int32_t width, int32_t height);

private:
    // The grid cells a write may change, last column and row included.
    struct TCells {
        int32_t column0 = 0, row0 = 0, column1 = -1, row1 = -1;
    };
    using TMeasure = size_t (*)(const void* image, const TCells& cells, bool whole);

    template <class TTile>
    static size_t Measure(const void* image, const TCells& cells, bool whole);
    template <class TTile>
    static size_t TileBytes()
    {
        return TTile::kTileBytes + sizeof(typename TTile::TTile);
    }
    // Counts what the pending write changed.
    void Settle();
    bool Fits(size_t more) const { return more <= cap_ && held_ <= cap_ - more; }
    void Pend(const void* image, TMeasure measure, const TCells& cells, bool whole, size_t before);

    size_t cap_;
    size_t held_ = 0;
    const void* pendingImage_ = nullptr;
    TMeasure pendingMeasure_ = nullptr;
    TCells pendingCells_;
    bool pendingWhole_ = false;
    size_t pendingBefore_ = 0;
};

template <class TTile>
size_t CSlotMemory::EmptyBytes(int32_t width, int32_t height)
{
    const size_t columns = (static_cast<size_t>(std::max(width, 0)) + TTile::kMask) >> TTile::kShift;
    const size_t rows = (static_cast<size_t>(std::max(height, 0)) + TTile::kMask) >> TTile::kShift;
    return columns * rows * sizeof(void*) + columns * TTile::kRowBytes;
}

template <class TTile>
size_t CSlotMemory::BytesOf(const TTile& image)
{
    return EmptyBytes<TTile>(image.width, image.height) + static_cast<size_t>(image.CountTiles()) * TileBytes<TTile>();
}

template <class TTile>
size_t CSlotMemory::Measure(const void* image, const TCells& cells, bool whole)
{
    const TTile& tile = *static_cast<const TTile*>(image);
    if (whole) return BytesOf(tile);
    size_t present = 0;
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t column = cells.column0; column <= cells.column1; ++column) {
            if (tile.PeekTile(column, row)) ++present;
        }
    }
    return present * TileBytes<TTile>();
}

template <class TTile>
bool CSlotMemory::MayWrite(const TTile& image, double x0, double y0, double x1, double y1)
{
    Settle();
    // Clipped in doubles, so that no coordinate can overflow; NaN clips to
    // nothing.
    const double left = std::max(0.0, std::min(x0, x1)), right = std::min<double>(image.width, std::max(x0, x1));
    const double top = std::max(0.0, std::min(y0, y1)), bottom = std::min<double>(image.height, std::max(y0, y1));
    TCells cells;
    if (left < right && top < bottom) {
        cells.column0 = static_cast<int32_t>(left) >> TTile::kShift;
        cells.row0 = static_cast<int32_t>(top) >> TTile::kShift;
        cells.column1 = static_cast<int32_t>(std::ceil(right) - 1) >> TTile::kShift;
        cells.row1 = static_cast<int32_t>(std::ceil(bottom) - 1) >> TTile::kShift;
    }
    const size_t before = Measure<TTile>(&image, cells, false);
    const size_t cellCount =
        static_cast<size_t>(cells.column1 - cells.column0 + 1) * static_cast<size_t>(cells.row1 - cells.row0 + 1);
    if (!Fits(cellCount * TileBytes<TTile>() - before)) return false;
    Pend(&image, Measure<TTile>, cells, false, before);
    return true;
}

template <class TTile>
bool CSlotMemory::MayReplace(const TTile& image, size_t bytes)
{
    Settle();
    if (!Fits(bytes)) return false;
    Pend(&image, Measure<TTile>, TCells(), true, BytesOf(image));
    return true;
}

}  // namespace vorn
