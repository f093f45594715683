#include "foundation/pixel_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace vorn {
namespace {

constexpr size_t kChunk = CPixelPool::kChunkBytes;

// The system's pages, counted; maps fail once `mapsLeft` reaches 0 (a
// negative number never fails).
struct TCountedPages {
    static inline std::atomic<int> maps{0};
    static inline std::atomic<int> unmaps{0};
    static inline std::atomic<int> mapsLeft{-1};
    static inline std::atomic<size_t> unmappedBytes{0};

    static void* Map(size_t bytes) noexcept
    {
        if (mapsLeft == 0) return nullptr;
        if (mapsLeft > 0) --mapsLeft;
        ++maps;
        return SystemPageSource().map(bytes);
    }
    static void Unmap(void* base, size_t bytes) noexcept
    {
        ++unmaps;
        unmappedBytes += bytes;
        SystemPageSource().unmap(base, bytes);
    }
    static TPageSource Source(int allowedMaps = -1)
    {
        maps = unmaps = 0;
        unmappedBytes = 0;
        mapsLeft = allowedMaps;
        return {Map, Unmap};
    }
};

uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

TEST(PixelPool, BlocksOfEachSizeAreDistinctAlignedAndReusedAfterRelease)
{
    for (const size_t bytes : {size_t{2048}, size_t{16384}, size_t{65536}, size_t{1} << 20}) {
        SCOPED_TRACE(bytes);
        CPixelPool pool(TCountedPages::Source());
        // Two and a half chunks' worth, each block filled with its own number.
        const size_t count = 5 * kChunk / bytes / 2;
        std::vector<uint8_t*> blocks;
        for (size_t i = 0; i < count; ++i) {
            auto* block = static_cast<uint8_t*>(pool.Allocate(bytes));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(Address(block) % bytes, 0u);
            std::memset(block, static_cast<int>(i & 0xFF), bytes);
            blocks.push_back(block);
        }
        EXPECT_EQ(pool.ChunkCount(), 3u);
        for (size_t i = 0; i < count; ++i)
            ASSERT_TRUE(blocks[i][0] == (i & 0xFF) && blocks[i][bytes - 1] == (i & 0xFF)) << "block " << i;
        std::vector<uint8_t*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], static_cast<ptrdiff_t>(bytes));

        // A freed block is the next one handed out of its size.
        pool.Release(blocks[3]);
        EXPECT_EQ(pool.Allocate(bytes), blocks[3]);
        for (uint8_t* block : blocks) pool.Release(block);
        EXPECT_EQ(pool.ChunkCount(), 1u);
        EXPECT_EQ(TCountedPages::maps, 3);
    }
}

TEST(PixelPool, EmptyChunksGoBackKeepingOneSpareForAnySize)
{
    CPixelPool pool(TCountedPages::Source());
    const size_t perChunk = kChunk / 65536;
    std::vector<void*> blocks;
    for (size_t i = 0; i < 3 * perChunk; ++i) blocks.push_back(pool.Allocate(65536));
    ASSERT_EQ(TCountedPages::maps, 3);

    // Emptying the first chunk keeps it as the spare; the second goes back.
    for (size_t i = 0; i < 2 * perChunk; ++i) pool.Release(blocks[i]);
    EXPECT_EQ(pool.ChunkCount(), 2u);
    EXPECT_EQ(TCountedPages::unmaps, 1);
    EXPECT_EQ(TCountedPages::unmappedBytes, kChunk);

    // The spare serves another size without a new mapping.
    void* small = pool.Allocate(2048);
    EXPECT_EQ(TCountedPages::maps, 3);
    EXPECT_EQ(pool.ChunkCount(), 2u);
    pool.Release(small);
    for (size_t i = 2 * perChunk; i < blocks.size(); ++i) pool.Release(blocks[i]);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    EXPECT_EQ(TCountedPages::unmaps, 2);
}

TEST(PixelPool, LargeBuffersAreMappedAlignedAndOtherSizesUseTheHeap)
{
    CPixelPool pool(TCountedPages::Source());
    // Whole chunks, rounded up, each its own mapping.
    void* exact = pool.Allocate(kChunk);
    void* odd = pool.Allocate(2 * kChunk + 1);
    ASSERT_TRUE(exact && odd);
    EXPECT_EQ(Address(exact) % kChunk, 0u);
    EXPECT_EQ(Address(odd) % kChunk, 0u);
    static_cast<uint8_t*>(odd)[2 * kChunk] = 7;
    EXPECT_EQ(pool.MappedBufferCount(), 2u);

    // Sizes that are not a power of two below 2 MiB, or too small, are not
    // pooled (the sanitizer checks that they go back to the heap).
    std::vector<void*> heap;
    for (const size_t bytes : {size_t{1}, size_t{1024}, size_t{3000}, size_t{65537}, kChunk - 4096})
        heap.push_back(pool.Allocate(bytes));
    EXPECT_EQ(TCountedPages::maps, 2);
    EXPECT_EQ(pool.ChunkCount(), 0u);
    for (void* p : heap) {
        EXPECT_NE(p, nullptr);
        pool.Release(p);
    }

    pool.Release(odd);
    EXPECT_EQ(TCountedPages::unmappedBytes, 3 * kChunk);
    pool.Release(exact);
    pool.Release(nullptr);
    EXPECT_EQ(pool.MappedBufferCount(), 0u);
    EXPECT_EQ(TCountedPages::unmaps, 2);
}

TEST(PixelPool, WithoutPagesTheAnswerIsNullAndFreedBlocksStillServe)
{
    CPixelPool pool(TCountedPages::Source(1));
    const size_t perChunk = kChunk / 16384;
    std::vector<void*> blocks;
    for (size_t i = 0; i < perChunk; ++i) blocks.push_back(pool.Allocate(16384));
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), nullptr), 0);

    EXPECT_EQ(pool.Allocate(16384), nullptr);  // the chunk is full
    EXPECT_EQ(pool.Allocate(65536), nullptr);  // another size needs a chunk
    EXPECT_EQ(pool.Allocate(3 * kChunk), nullptr);
    EXPECT_EQ(pool.Allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(pool.Allocate(0), nullptr);
    EXPECT_EQ(pool.MappedBufferCount(), 0u);

    pool.Release(blocks[5]);
    EXPECT_EQ(pool.Allocate(16384), blocks[5]);
    for (void* block : blocks) pool.Release(block);
    EXPECT_EQ(pool.ChunkCount(), 1u);
}

// Threads that allocate, check and free blocks of mixed sizes at once never
// get the same block twice, and leave the pool with its spare alone.
TEST(PixelPool, ThreadsAllocatingAndFreeingAtOnceStayConsistent)
{
    CPixelPool pool(TCountedPages::Source());
    std::atomic<int> faults{0};
    auto work = [&](int id) {
        std::mt19937 random(static_cast<unsigned>(id));
        const size_t sizes[] = {2048, 16384, 65536, 3 * kChunk};
        std::vector<std::pair<uint8_t*, size_t>> held;
        for (int step = 0; step < 3000; ++step) {
            if (held.size() < 40 && random() % 3 != 0) {
                const size_t bytes = sizes[random() % (step % 50 == 0 ? 4 : 3)];
                auto* block = static_cast<uint8_t*>(pool.Allocate(bytes));
                if (!block) {
                    ++faults;
                    continue;
                }
                std::memset(block, id, bytes);
                held.emplace_back(block, bytes);
            } else if (!held.empty()) {
                const size_t pick = random() % held.size();
                auto [block, bytes] = held[pick];
                if (block[0] != id || block[bytes / 2] != id || block[bytes - 1] != id) ++faults;
                pool.Release(block);
                held.erase(held.begin() + static_cast<ptrdiff_t>(pick));
            }
        }
        for (auto [block, bytes] : held) pool.Release(block);
    };
    std::vector<std::thread> threads;
    for (int id = 1; id <= 4; ++id) threads.emplace_back(work, id);
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(faults, 0);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    EXPECT_EQ(pool.MappedBufferCount(), 0u);
    EXPECT_EQ(TCountedPages::maps - TCountedPages::unmaps, 1);
}

}  // namespace
}  // namespace vorn
