#include "foundation/tile_slot.h"

#include <array>
#include <cstring>
#include <mutex>
#include <new>

#include "foundation/tile_bytes.h"
#include "foundation/tile_shortage.h"
#include "foundation/zlib_buffer.h"

namespace vorn {

namespace {

// Slots share a few locks by address: an inflation holds one only while it
// works, and two slots rarely meet on one lock.
constexpr size_t kLocks = 64;
std::mutex& SlotLock(const void* slot)
{
    static std::array<std::mutex, kLocks> locks;
    return locks[(reinterpret_cast<uintptr_t>(slot) >> 4) % kLocks];
}

size_t StreamLength(const uint8_t* packed)
{
    size_t length;
    std::memcpy(&length, packed, sizeof length);
    return length;
}

const uint8_t* StreamBytes(const uint8_t* packed)
{
    return packed + sizeof(size_t);
}

// Inflates a kept stream into `out`; zeros for one that does not inflate
// to the whole tile.
void InflateStream(const uint8_t* packed, uint8_t* out, size_t raw)
{
    size_t got = 0;
    if (!InflateBuffer(StreamBytes(packed), StreamLength(packed), out, got, raw) || got != raw)
        std::memset(out, 0, raw);
}

}  // namespace

template <class TImage>
void CTileSlot<TImage>::reset()
{
    delete pixels_.exchange(nullptr, std::memory_order_acq_rel);
    delete[] packed_.exchange(nullptr, std::memory_order_acq_rel);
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
    uint8_t* packed = packed_.load(std::memory_order_relaxed);
    pixels_.store(other.pixels_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    packed_.store(other.packed_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    other.pixels_.store(pixels, std::memory_order_relaxed);
    other.packed_.store(packed, std::memory_order_relaxed);
}

template <class TImage>
bool CTileSlot<TImage>::KeepPacked(const uint8_t* stream, size_t length)
{
    uint8_t* copy = new (std::nothrow) uint8_t[sizeof(size_t) + length];
    if (!copy) return false;
    std::memcpy(copy, &length, sizeof length);
    if (length > 0) std::memcpy(copy + sizeof(size_t), stream, length);
    reset();
    packed_.store(copy, std::memory_order_release);
    return true;
}

template <class TImage>
void CTileSlot<TImage>::CopyRawBytes(uint8_t* out) const
{
    constexpr size_t kRaw = kTileRawBytes<TImage>;
    std::lock_guard<std::mutex> lock(SlotLock(this));
    if (const TImage* tile = pixels_.load(std::memory_order_acquire)) {
        std::memcpy(out, TileBytes(tile), kRaw);
    } else if (const uint8_t* packed = packed_.load(std::memory_order_acquire)) {
        InflateStream(packed, out, kRaw);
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
    uint8_t* packed = packed_.load(std::memory_order_acquire);
    if (!packed) return nullptr;
    std::unique_ptr<TImage> tile(new (std::nothrow) TImage());
    if (!tile || !tile->Create(kTileSide, kTileSide)) {
        CountTileShortage();
        return nullptr;
    }
    InflateStream(packed, TileBytes(tile.get()), kRaw);
    TImage* made = tile.release();
    // The tile is stored before the stream is dropped: see get.
    pixels_.store(made, std::memory_order_release);
    packed_.store(nullptr, std::memory_order_release);
    delete[] packed;
    return made;
}

template class CTileSlot<CImage32>;
template class CTileSlot<CImage8>;
template class CTileSlot<CImage1>;

}  // namespace vorn
