#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

struct TPackedTileStream;

// One grid position of a tiled image: absent, a tile of pixels, or a tile
// still kept as the zlib stream of its raw bytes it was read from a file as
// (which a copy of the image shares).
// A kept stream inflates into a tile on the first read of its pixels (get),
// so that an opened page holds only what was drawn or read since. Only
// streams known to inflate whole are kept (the reader checks each); one
// that does not after all gives a tile of zeros, as an eager read would.
//
// get may be called from several threads at once on a const image (the
// readers of a tiled image share it): one of them inflates, the others wait
// for it. Every other member needs the image to itself.
template <class TImage>
class CTileSlot {
public:
    CTileSlot() = default;
    ~CTileSlot() { reset(); }
    CTileSlot(const CTileSlot&) = delete;
    CTileSlot& operator=(const CTileSlot&) = delete;

    // Whether a tile is present, inflated or kept packed.
    explicit operator bool() const
    {
        return pixels_.load(std::memory_order_acquire) != nullptr || packed_.load(std::memory_order_acquire) != nullptr;
    }
    // The tile, inflated first when kept packed; null when absent, or when
    // memory for the pixels ran out (the tile then stays packed).
    TImage* get() const
    {
        TImage* tile = pixels_.load(std::memory_order_acquire);
        if (tile) return tile;
        // A stream inflated meanwhile was dropped only after its tile was stored.
        if (!packed_.load(std::memory_order_acquire)) return pixels_.load(std::memory_order_acquire);
        return Inflate();
    }
    TImage& operator*() const { return *get(); }
    TImage* operator->() const { return get(); }
    // Whether the tile is held as pixels already.
    bool IsInflated() const { return pixels_.load(std::memory_order_acquire) != nullptr; }

    // The slot becomes absent.
    void reset();
    // The slot holds the tile (absent for null).
    CTileSlot& operator=(std::unique_ptr<TImage> tile);
    void swap(CTileSlot& other);
    // The slot keeps a zlib stream of the tile's raw bytes: where it lies in
    // a shared block (a file's bytes), it is referred to there and keeps the
    // block alive; with a null block it is copied. False, the slot as it
    // was, when there is no memory.
    [[nodiscard]] bool KeepPacked(const uint8_t* stream, size_t length, const std::shared_ptr<const uint8_t>& block);
    // The slot keeps the stream another slot keeps, sharing its bytes;
    // false, the slot as it was, when the other holds no kept stream or
    // there is no memory. The other may be read on other threads meanwhile.
    [[nodiscard]] bool SharePacked(const CTileSlot& other);
    // Writes the tile's raw bytes (`TImage`'s whole tile size) to `out`
    // without inflating a kept stream into the slot; zeros when absent.
    void CopyRawBytes(uint8_t* out) const;

private:
    // Inflates the kept stream into a new tile under the slot's lock.
    TImage* Inflate() const;

    mutable std::atomic<TImage*> pixels_{nullptr};  // owned
    mutable std::atomic<TPackedTileStream*> packed_{nullptr};  // owned
};

}  // namespace vorn
