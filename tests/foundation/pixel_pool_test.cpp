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

    // Sizes below a run that are not a block are not pooled (the sanitizer
    // checks that they go back to the heap).
    std::vector<void*> heap;
    for (const size_t bytes : {size_t{1}, size_t{1024}, size_t{3000}, size_t{65535}})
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

// Other sizes from 64 KiB up to a chunk take whole 16 KiB granules of chunks
// of their own, at the first place where they fit; what is freed is taken
// again, and a chunk goes when its last run does.
TEST(PixelPool, RunsTakeTheFirstFreeGranulesOfTheirChunks)
{
    constexpr size_t kGranule = CPixelPool::kGranuleBytes;
    CPixelPool pool(TCountedPages::Source());
    auto* a = static_cast<uint8_t*>(pool.Allocate(65537));         // 5 granules
    auto* b = static_cast<uint8_t*>(pool.Allocate(5 * kGranule));  // 5
    auto* c = static_cast<uint8_t*>(pool.Allocate(100 * kGranule - 7));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Address(a) % kChunk, 0u);
    EXPECT_EQ(b, a + 5 * kGranule);
    EXPECT_EQ(c, a + 10 * kGranule);
    std::memset(a, 1, 65537);
    std::memset(b, 2, 5 * kGranule);
    std::memset(c, 3, 100 * kGranule - 7);
    EXPECT_EQ(pool.ChunkCount(), 1u);

    // 18 granules are left at the end and fill the chunk; 19 more need a
    // new one.
    EXPECT_EQ(pool.Allocate(18 * kGranule), a + 110 * kGranule);
    auto* d = static_cast<uint8_t*>(pool.Allocate(19 * kGranule - 1));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Address(d) % kChunk, 0u);
    EXPECT_EQ(pool.ChunkCount(), 2u);

    // Freed granules join their neighbours: a and b give a run of 10.
    pool.Release(a);
    pool.Release(b);
    auto* e = static_cast<uint8_t*>(pool.Allocate(10 * kGranule));
    EXPECT_EQ(e, a);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(c[100 * kGranule - 8], 3);

    // A chunk-sized run less a byte fills a chunk alone; whole chunks are
    // mapped as before.
    void* whole = pool.Allocate(kChunk - 1);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(pool.ChunkCount(), 3u);
    EXPECT_EQ(pool.MappedBufferCount(), 0u);

    pool.Release(d);  // the second chunk becomes the spare
    pool.Release(whole);
    EXPECT_EQ(pool.ChunkCount(), 2u);
    EXPECT_EQ(TCountedPages::unmaps, 1);
    pool.Release(e);
    pool.Release(c);
    pool.Release(a + 110 * kGranule);
    EXPECT_EQ(pool.ChunkCount(), 1u);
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
        const size_t sizes[] = {2048, 16384, 65536, 300000, 3 * kChunk};
        std::vector<std::pair<uint8_t*, size_t>> held;
        for (int step = 0; step < 3000; ++step) {
            if (held.size() < 40 && random() % 3 != 0) {
                const size_t bytes = sizes[random() % (step % 50 == 0 ? 5 : 4)];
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
