#include "foundation/tile_slot.h"

#include <array>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/shared_bytes.h"
#include "foundation/tile_bytes.h"
#include "foundation/tile_shortage.h"
#include "foundation/zlib_buffer.h"

namespace vorn {

// A kept stream: its bytes lie in a block it keeps alive, which other slots
// (a file's other tiles, a copy of the image) may share.
struct TPackedTileStream {
    std::shared_ptr<const uint8_t> block;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};

namespace {

// Slots share a few locks by address: an inflation holds one only while it
// works, and two slots rarely meet on one lock.
constexpr size_t kLocks = 64;
std::mutex& SlotLock(const void* slot)
{
    static std::array<std::mutex, kLocks> locks;
    return locks[(reinterpret_cast<uintptr_t>(slot) >> 4) % kLocks];
}

// Inflates a kept stream into `out`; zeros for one that does not inflate
// to the whole tile.
void InflateStream(const TPackedTileStream& packed, uint8_t* out, size_t raw)
{
    size_t got = 0;
    if (!InflateBuffer(packed.bytes, packed.length, out, got, raw) || got != raw) std::memset(out, 0, raw);
}

}  // namespace

template <class TImage>
void CTileSlot<TImage>::reset()
{
    delete pixels_.exchange(nullptr, std::memory_order_acq_rel);
    delete packed_.exchange(nullptr, std::memory_order_acq_rel);
}

template <class TImage>
CTileSlot<TImage>& CTileSlot<TImage>::operator=(std::unique_ptr<TImage> tile)
{
    reset();
    pixels_.store(tile.release(), std::memory_order_release);
    return *this;
}

template <class TImage>
void CTileSlot<TImage>::swap(CTileSlot& other)
{
    TImage* pixels = pixels_.load(std::memory_order_relaxed);
    TPackedTileStream* packed = packed_.load(std::memory_order_relaxed);
    pixels_.store(other.pixels_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    packed_.store(other.packed_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.pixels_.store(pixels, std::memory_order_relaxed);
    other.packed_.store(packed, std::memory_order_relaxed);
}

template <class TImage>
bool CTileSlot<TImage>::KeepPacked(const uint8_t* stream, size_t length, const std::shared_ptr<const uint8_t>& block)
{
    std::unique_ptr<TPackedTileStream> kept(new (std::nothrow) TPackedTileStream);
    if (!kept) return false;
    kept->block = block;
    kept->bytes = stream;
    kept->length = length;
    if (!block) {
        std::shared_ptr<uint8_t> copy = NewSharedBytes(length);
        if (!copy) return false;
        if (length > 0) std::memcpy(copy.get(), stream, length);
        kept->bytes = copy.get();
        kept->block = std::move(copy);
    }
    reset();
    packed_.store(kept.release(), std::memory_order_release);
    return true;
}

template <class TImage>
bool CTileSlot<TImage>::SharePacked(const CTileSlot& other)
{
    std::unique_ptr<TPackedTileStream> kept(new (std::nothrow) TPackedTileStream);
    if (!kept) return false;
    {
        // The other's stream is dropped only under its lock, once inflated.
        std::lock_guard<std::mutex> lock(SlotLock(&other));
        const TPackedTileStream* from = other.packed_.load(std::memory_order_acquire);
        if (!from || other.IsInflated()) return false;
        *kept = *from;
    }
    reset();
    packed_.store(kept.release(), std::memory_order_release);
    return true;
}

template <class TImage>
void CTileSlot<TImage>::CopyRawBytes(uint8_t* out) const
{
    constexpr size_t kRaw = kTileRawBytes<TImage>;
    std::lock_guard<std::mutex> lock(SlotLock(this));
    if (const TImage* tile = pixels_.load(std::memory_order_acquire)) {
        std::memcpy(out, TileBytes(tile), kRaw);
    } else if (const TPackedTileStream* packed = packed_.load(std::memory_order_acquire)) {
        InflateStream(*packed, out, kRaw);
    } else {
        std::memset(out, 0, kRaw);
    }
}

template <class TImage>
TImage* CTileSlot<TImage>::Inflate() const
{
    constexpr size_t kRaw = kTileRawBytes<TImage>;
    std::lock_guard<std::mutex> lock(SlotLock(this));
    // Another reader may have inflated the tile while this one waited.
    if (TImage* done = pixels_.load(std::memory_order_acquire)) return done;
    TPackedTileStream* packed = packed_.load(std::memory_order_acquire);
    if (!packed) return nullptr;
    std::unique_ptr<TImage> tile(new (std::nothrow) TImage());
    if (!tile || !tile->Create(kTileSide, kTileSide)) {
        CountTileShortage();
        return nullptr;
    }
    InflateStream(*packed, TileBytes(tile.get()), kRaw);
    TImage* made = tile.release();
    // The tile is stored before the stream is dropped: see get.
    pixels_.store(made, std::memory_order_release);
    packed_.store(nullptr, std::memory_order_release);
    delete packed;
    return made;
}

template class CTileSlot<CImage32>;
template class CTileSlot<CImage8>;
template class CTileSlot<CImage1>;

}  // namespace vorn
