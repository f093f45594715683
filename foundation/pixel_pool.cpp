/*
 * Sorts each request by size into a power-of-two block, a run of granules, a mapping of its own or
 * plain new[], and finds the way back from the address alone. Chunks with room hang in a list per
 * size class, full ones in none; the Allocate and Release paths keep that true by linking and
 * unlinking as chunks fill and empty. One mutex guards the lists, both maps and the spare, and the
 * private helpers expect it to be held.
 */
#include "foundation/pixel_pool.h"

#include <new>

#include "platform/huge_pages.h"

namespace vorn {

namespace {

uintptr_t ChunkBaseOf(const void* memory)
{
    // Works because chunks are aligned to their own power-of-two size: with 2 MiB chunks
    // 0x40212000 gives 0x40200000.
    return reinterpret_cast<uintptr_t>(memory) & ~(CPixelPool::kChunkBytes - 1);
}

}  // namespace

TPageSource SystemPageSource()
{
    return {MapHugePages, UnmapHugePages};
}

CPixelPool::CPixelPool(TPageSource source) : source_(source) {}

CPixelPool::~CPixelPool()
{
    for (auto& [base, chunk] : chunks_) source_.unmap(chunk.base, kChunkBytes);
    for (auto& [address, bytes] : mapped_) source_.unmap(reinterpret_cast<void*>(address), bytes);
    // The spare has no entry in chunks_, so the first loop does not reach it.
    if (spare_) source_.unmap(spare_, kChunkBytes);
}

int CPixelPool::SizeClassOf(size_t bytes)
{
    // A power of two shares no bit with its predecessor: 4096 passes and becomes class 1, 3000
    // gives -1.
    if (bytes < kSmallestBlock || bytes > kLargestBlock || (bytes & (bytes - 1)) != 0) return -1;
    int sizeClass = 0;
    while (BlockBytes(sizeClass) < bytes) ++sizeClass;
    return sizeClass;
}

void* CPixelPool::Allocate(size_t bytes) noexcept
{
    if (bytes == 0) return nullptr;
    const int sizeClass = SizeClassOf(bytes);
    // A power of two such as 65536 already has a class and never becomes a run. 100000 bytes do,
    // rounded up below to 7 granules.
    const bool run = sizeClass < 0 && bytes >= kSmallestRun && bytes < kChunkBytes;
    if (sizeClass < 0 && !run && bytes < kChunkBytes) return new (std::nothrow) uint8_t[bytes];
    // The maps below allocate their nodes; without memory for them the
    // answer is null as for the pixels themselves.
    try {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (sizeClass >= 0) return AllocateBlock(sizeClass);
        if (run) return AllocateRun(static_cast<int>((bytes + kGranuleBytes - 1) / kGranuleBytes));
        return AllocateMapped(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* CPixelPool::AllocateMapped(size_t bytes)
{
    // Rounding up to whole huge pages could wrap round for sizes this near SIZE_MAX.
    if (bytes > SIZE_MAX - 2 * kChunkBytes) return nullptr;
    const size_t mappedBytes = RoundToHugePages(bytes);
    void* memory = source_.map(mappedBytes);
    if (!memory) return nullptr;
    try {
        mapped_.emplace(reinterpret_cast<uintptr_t>(memory), mappedBytes);
    } catch (const std::bad_alloc&) {
        // Without its entry Release could not recognise the buffer, so the mapping is undone
        // before Allocate turns the exception into null.
        source_.unmap(memory, mappedBytes);
        throw;
    }
    return memory;
}

void* CPixelPool::AllocateBlock(int sizeClass)
{
    // A listed chunk has a free block by the list's rule, so the head will do without a search.
    TChunk* chunk = roomy_[sizeClass];
    if (!chunk) chunk = NewChunk(sizeClass);
    if (!chunk) return nullptr;
    void* block;
    if (chunk->free) {
        block = chunk->free;
        chunk->free = chunk->free->next;
    } else {
        // Blocks never used yet are taken in order, so pages are touched
        // only as tiles need them.
        block = chunk->base + static_cast<size_t>(chunk->carved++) * BlockBytes(sizeClass);
    }
    // A full chunk must leave the list, or the next call would carve past its end.
    if (++chunk->used == BlocksPerChunk(sizeClass)) UnlinkRoomy(chunk);
    return block;
}

namespace {

// The first granule of a free run of `granules` in the chunk, or -1.
template <size_t N>
int FindFreeRun(const std::bitset<N>& taken, int granules)
{
    int length = 0;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        length = taken[static_cast<size_t>(i)] ? 0 : length + 1;
        // With granules 0 to 3 taken, a run of 5 is complete at i = 8 and starts at 4.
        if (length == granules) return i - granules + 1;
    }
    return -1;
}

}  // namespace

void* CPixelPool::AllocateRun(int granules)
{
    TChunk* chunk = roomy_[kRunClass];
    int start = -1;
    // A listed chunk may have free granules but no stretch long enough, so the whole list is
    // tried.
    for (; chunk; chunk = chunk->next) {
        start = FindFreeRun(chunk->taken, granules);
        if (start >= 0) break;
    }
    if (!chunk) {
        chunk = NewChunk(kRunClass);
        if (!chunk) return nullptr;
        start = 0;
    }
    for (int i = start; i < start + granules; ++i) chunk->taken.set(static_cast<size_t>(i));
    // The length is kept for ReleaseRun, which gets only an address; at most 128 granules, it fits
    // a byte.
    chunk->runs[static_cast<size_t>(start)] = static_cast<uint8_t>(granules);
    ++chunk->used;
    if (chunk->taken.all()) UnlinkRoomy(chunk);
    return chunk->base + static_cast<size_t>(start) * kGranuleBytes;
}

CPixelPool::TChunk* CPixelPool::NewChunk(int sizeClass)
{
    uint8_t* base = spare_ ? spare_ : static_cast<uint8_t*>(source_.map(kChunkBytes));
    if (!base) return nullptr;
    TChunk* chunk;
    try {
        // Entries of an unordered_map stay put when it rehashes, so the lists can hold pointers to
        // them.
        chunk = &chunks_[reinterpret_cast<uintptr_t>(base)];
    } catch (const std::bad_alloc&) {
        if (base != spare_) source_.unmap(base, kChunkBytes);
        throw;
    }
    // Cleared only once the entry exists, so a failed insertion leaves the spare in place.
    spare_ = nullptr;
    chunk->base = base;
    chunk->sizeClass = sizeClass;
    LinkRoomy(chunk);
    return chunk;
}

void CPixelPool::Release(void* memory) noexcept
{
    if (!memory) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto chunk = chunks_.find(ChunkBaseOf(memory));
        if (chunk != chunks_.end()) {
            if (chunk->second.sizeClass == kRunClass)
                ReleaseRun(&chunk->second, memory);
            else
                ReleaseBlock(&chunk->second, memory);
            return;
        }
        const auto mapped = mapped_.find(reinterpret_cast<uintptr_t>(memory));
        if (mapped != mapped_.end()) {
            source_.unmap(memory, mapped->second);
            mapped_.erase(mapped);
            return;
        }
    }
    delete[] static_cast<uint8_t*>(memory);
}

void CPixelPool::ReleaseBlock(TChunk* chunk, void* memory)
{
    // A full chunk is in no list; it is linked while the count still shows it full.
    if (chunk->used == BlocksPerChunk(chunk->sizeClass)) LinkRoomy(chunk);
    auto* block = static_cast<TFreeBlock*>(memory);
    block->next = chunk->free;
    chunk->free = block;
    if (--chunk->used == 0) DropEmptyChunk(chunk);
}

void CPixelPool::ReleaseRun(TChunk* chunk, void* memory)
{
    // Needed even when the chunk empties at once, as with a run of all 128 granules, because
    // DropEmptyChunk unlinks it.
    if (chunk->taken.all()) LinkRoomy(chunk);
    const size_t start = static_cast<size_t>(static_cast<uint8_t*>(memory) - chunk->base) / kGranuleBytes;
    for (size_t i = start; i < start + chunk->runs[start]; ++i) chunk->taken.reset(i);
    chunk->runs[start] = 0;
    if (--chunk->used == 0) DropEmptyChunk(chunk);
}

void CPixelPool::DropEmptyChunk(TChunk* chunk)
{
    UnlinkRoomy(chunk);
    // Copied out first, since erasing the entry destroys the chunk.
    uint8_t* base = chunk->base;
    chunks_.erase(reinterpret_cast<uintptr_t>(base));
    if (spare_)
        source_.unmap(base, kChunkBytes);
    else
        spare_ = base;
}

void CPixelPool::LinkRoomy(TChunk* chunk)
{
    chunk->prev = nullptr;
    chunk->next = roomy_[chunk->sizeClass];
    if (chunk->next) chunk->next->prev = chunk;
    roomy_[chunk->sizeClass] = chunk;
}

void CPixelPool::UnlinkRoomy(TChunk* chunk)
{
    if (chunk->prev)
        chunk->prev->next = chunk->next;
    else
        roomy_[chunk->sizeClass] = chunk->next;
    if (chunk->next) chunk->next->prev = chunk->prev;
    chunk->prev = chunk->next = nullptr;
}

size_t CPixelPool::ChunkCount() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return chunks_.size() + (spare_ ? 1 : 0);
}

size_t CPixelPool::MappedBufferCount() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return mapped_.size();
}

}  // namespace vorn
