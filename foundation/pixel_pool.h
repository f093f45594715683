#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/huge_pages.h"

namespace vorn {

// Where the pool's memory comes from: whole 2 MiB-aligned runs of pages,
// `bytes` a multiple of 2 MiB. Map answers null when the system has none.
struct TPageSource {
    void* (*map)(size_t bytes) noexcept;
    void (*unmap)(void* base, size_t bytes) noexcept;
};

// The system's pages, mapped 2 MiB-aligned and advised to be backed by huge
// pages: each first touch of a 4 KiB page costs about as much as decoding it,
// a huge page is faulted in once for 512 of them.
TPageSource SystemPageSource();

// A pool of pixel memory. Tile-sized blocks (powers of two from 2 KiB to
// 1 MiB) are carved from 2 MiB chunks, with a free list per size. Other
// sizes from 64 KiB up to a chunk (an undo record, a band image) take runs
// of 16 KiB granules from chunks of their own, first fit. A chunk goes back
// to the system when its last block or run is freed, but one empty chunk is
// kept as a spare so that a tile freed and made again does not fault its
// pages anew.
// Buffers of 2 MiB and more are mapped on their own; smaller sizes come from
// new[] as any other memory. Blocks and runs are uncleared. Safe to use from
// several threads at once.
class CPixelPool {
public:
    static constexpr size_t kChunkBytes = kHugePageBytes;
    static constexpr size_t kSmallestBlock = 2048;
    static constexpr size_t kLargestBlock = kChunkBytes / 2;
    static constexpr size_t kGranuleBytes = 16384;
    static constexpr size_t kSmallestRun = 65536;

    explicit CPixelPool(TPageSource source = SystemPageSource());
    // Unmaps what is still mapped; blocks still held are then invalid.
    ~CPixelPool();
    CPixelPool(const CPixelPool&) = delete;
    CPixelPool& operator=(const CPixelPool&) = delete;

    // `bytes` of memory, aligned to the block size for a pooled size, to
    // 16 KiB for a run, to 2 MiB for a mapped buffer, as new[] aligns
    // otherwise; null when there is no memory (or bytes is 0).
    void* Allocate(size_t bytes) noexcept;
    // Gives back memory from Allocate; null is ignored.
    void Release(void* memory) noexcept;

    // Chunks mapped for blocks and runs, the spare included.
    size_t ChunkCount() const;
    // Buffers mapped on their own.
    size_t MappedBufferCount() const;

private:
    static constexpr int kSizeClasses = 10;  // 2 KiB .. 1 MiB
    static constexpr int kRunClass = kSizeClasses;  // the chunks of runs
    static constexpr int kGranules = static_cast<int>(kChunkBytes / kGranuleBytes);

    struct TFreeBlock {
        TFreeBlock* next;
    };
    struct TChunk {
        uint8_t* base = nullptr;
        int sizeClass = 0;
        uint32_t used = 0;    // blocks or runs handed out
        uint32_t carved = 0;  // blocks ever handed out of the untouched end
        TFreeBlock* free = nullptr;
        std::bitset<kGranules> taken;           // in a chunk of runs: granules handed out
        std::array<uint8_t, kGranules> runs{};  // and the length of the run starting at each
        TChunk* prev = nullptr;  // in its size class's list of chunks with room
        TChunk* next = nullptr;
    };

    static int SizeClassOf(size_t bytes);
    static size_t BlockBytes(int sizeClass) { return kSmallestBlock << sizeClass; }
    static uint32_t BlocksPerChunk(int sizeClass) { return static_cast<uint32_t>(kChunkBytes / BlockBytes(sizeClass)); }

    void* AllocateBlock(int sizeClass);
    void* AllocateRun(int granules);
    void* AllocateMapped(size_t bytes);
    TChunk* NewChunk(int sizeClass);
    void ReleaseBlock(TChunk* chunk, void* memory);
    void ReleaseRun(TChunk* chunk, void* memory);
    // Unlinks a chunk whose last block or run was freed and keeps it as the
    // spare, or gives it back when there is one.
    void DropEmptyChunk(TChunk* chunk);
    void LinkRoomy(TChunk* chunk);
    void UnlinkRoomy(TChunk* chunk);

    TPageSource source_;
    mutable std::mutex mutex_;
    std::array<TChunk*, kSizeClasses + 1> roomy_{};  // chunks with a free block or granule
    std::unordered_map<uintptr_t, TChunk> chunks_;  // by base address
    std::unordered_map<uintptr_t, size_t> mapped_;  // buffer address to mapped bytes
    uint8_t* spare_ = nullptr;                      // an empty chunk kept mapped
};

}  // namespace vorn
