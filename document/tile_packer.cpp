#include "document/tile_packer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/fastlz.h"
#include "foundation/zlib_buffer.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

enum : int32_t { kTagAbsent = 128, kTagUniform = 255 };

constexpr int32_t kKeptBlock = 1024;
// Records smaller than this are copied to their stream on the calling
// thread: waking the workers a second time costs more than the copy.
constexpr int64_t kParallelWriteBytes = 512 * 1024;

// Reads the uniform value as stored: the colour word, or one byte.
template <class TTiled>
bool ReadUniform(CBitStream& s, typename TTiled::TStored& value)
{
    if constexpr (TTiled::kBits == 32) {
        if (static_cast<int64_t>(s.bytePos) + 4 > s.capacity) return false;
        value = static_cast<typename TTiled::TStored>(s.ReadInt32());
        return true;
    } else {
        uint8_t byte = 0;
        if (!s.ReadBytes(&byte, 1)) return false;
        value = TTiled::kBits == 1 ? (byte & 1) : byte;
        return true;
    }
}

// The uniform test of each tile class, with the value as the tile stores it.
template <class TTile, class TValue>
bool TileIsUniform(const TTile& tile, TValue& value)
{
    return tile.IsUniform(value);
}

inline bool TileIsUniform(const CImage1& tile, uint8_t& value)
{
    int bit = 0;
    const bool uniform = tile.IsUniform(bit);
    value = static_cast<uint8_t>(bit & 1);
    return uniform;
}

// Compresses a raw tile with the method into `out` (room for twice the raw
// size); the length, or 0 when the result would not be smaller than the raw
// tile, which is then stored raw.
int32_t CompressTile(int32_t method, const uint8_t* raw, int32_t rawSize, uint8_t* out)
{
    if (method == kPackZlib) {
        size_t n = 0;
        return DeflateBuffer(raw, static_cast<size_t>(rawSize), out, static_cast<size_t>(rawSize) - 1, n)
                   ? static_cast<int32_t>(n)
                   : 0;
    }
    if (method == kPackFastLz) {
        const int32_t n = FastLzCompress(raw, rawSize, out);
        return n < rawSize ? n : 0;
    }
    return 0;
}

// Decompresses `length` bytes into exactly `rawSize` bytes of tile.
bool DecompressTile(int32_t tag, const uint8_t* packed, int32_t length, uint8_t* tile, int32_t rawSize)
{
    if (tag == kPackZlib) {
        size_t n = 0;
        return InflateBuffer(packed, static_cast<size_t>(length), tile, n, static_cast<size_t>(rawSize)) &&
               n == static_cast<size_t>(rawSize);
    }
    return FastLzDecompress(packed, length, tile, rawSize) == rawSize;
}

}  // namespace

template <class TTiled>
CTilePacker<TTiled>::CTilePacker(int32_t m)
    : method(m), stream(std::make_unique<CBitStream>(kKeptBlock, TStreamMemory::kPixel))
{
}

namespace {

// One tile position of a pack. Every entry's place in the stream follows
// from the sizes of the ones before it, so the stream is the one packing the
// tiles one by one gives, whichever thread packs and writes each.
template <class TTiled>
struct TPackJob {
    int32_t column = 0, row = 0;
    const typename TTiled::TTile* tile = nullptr;  // null: no tile there
    bool uniform = false;
    typename TTiled::TStored value = 0;
    int64_t at = 0;      // where the packed bytes start in the pack's buffer
    int32_t length = 0;  // 0: stored raw
};

// The packed tiles of one pack, side by side in one buffer that the calling
// thread keeps from pack to pack: once it has grown to the size a push
// needs, the pushes that follow write into pages already in memory, where
// bytes made on the workers' own heaps would be faulted in anew each time.
struct TPackedBytes {
    std::unique_ptr<uint8_t[]> data;
    int64_t capacity = 0;
    std::atomic<int64_t> used{0};
    bool busy = false;  // held by a pack of this thread

    // Room for `bytes`; false when there is no memory for it.
    bool Reserve(int64_t bytes)
    {
        used = 0;
        if (bytes <= capacity) return true;
        data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
        capacity = data ? bytes : 0;
        return data != nullptr;
    }
};

// Holds the calling thread's buffer for one pack, or a buffer of its own
// when a pack is already under way on this thread.
class CPackedBytesHold {
public:
    CPackedBytesHold() : bytes_(kept_.busy ? own_ : kept_) { bytes_.busy = true; }
    ~CPackedBytesHold() { bytes_.busy = false; }
    CPackedBytesHold(const CPackedBytesHold&) = delete;
    CPackedBytesHold& operator=(const CPackedBytesHold&) = delete;
    TPackedBytes& Bytes() { return bytes_; }

private:
    static thread_local TPackedBytes kept_;
    TPackedBytes own_;
    TPackedBytes& bytes_;
};
thread_local TPackedBytes CPackedBytesHold::kept_;

// Packs one tile: its packed bytes (when smaller than the tile) go to the
// next free place in `out`, which has room for every tile packed at all.
template <class TTiled>
void PackJob(TPackJob<TTiled>& job, int32_t method, TPackedBytes& out)
{
    constexpr int32_t kRaw = TTiled::kTileBytes;
    if (!job.tile) return;
    job.uniform = TileIsUniform(*job.tile, job.value);
    if (job.uniform) return;
    // Without the memory for the packing room, the tile is stored raw.
    try {
        thread_local std::vector<uint8_t> scratch;
        scratch.resize(2 * kRaw);
        const int32_t length = CompressTile(method, TTiled::TileRow(job.tile, 0), kRaw, scratch.data());
        if (length == 0) return;
        job.at = out.used.fetch_add(length);
        job.length = length;
        std::memcpy(out.data.get() + job.at, scratch.data(), static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        job.length = 0;
    }
}

// The bytes of a job's entry, padding to a multiple of 4 included.
template <class TTiled>
int64_t EntryBytes(const TPackJob<TTiled>& job)
{
    int64_t n = 12;
    if (!job.tile) return n;
    if (job.uniform) {
        n += TTiled::kBits == 32 ? 4 : 1;
    } else {
        n += 4 + (job.length == 0 ? TTiled::kTileBytes : job.length);
    }
    return (n + 3) & ~int64_t{3};
}

// Writes a job's entry, EntryBytes long, at `out`; its packed bytes are in
// `packed`.
template <class TTiled>
void WriteEntry(const TPackJob<TTiled>& job, int32_t method, const uint8_t* packed, uint8_t* out)
{
    const int64_t bytes = EntryBytes(job);
    StoreLe32(out, static_cast<uint32_t>(job.column));
    StoreLe32(out + 4, static_cast<uint32_t>(job.row));
    uint8_t* at = out + 12;
    if (!job.tile) {
        StoreLe32(out + 8, kTagAbsent);
    } else if (job.uniform) {
        StoreLe32(out + 8, kTagUniform);
        if constexpr (TTiled::kBits == 32) {
            StoreLe32(at, job.value);
            at += 4;
        } else {
            *at++ = static_cast<uint8_t>(job.value);
        }
    } else {
        const bool raw = job.length == 0;
        const int32_t length = raw ? TTiled::kTileBytes : job.length;
        StoreLe32(out + 8, static_cast<uint32_t>(raw ? kPackStored : method));
        StoreLe32(at, static_cast<uint32_t>(length));
        std::memcpy(at + 4, raw ? TTiled::TileRow(job.tile, 0) : packed + job.at, static_cast<size_t>(length));
        at += 4 + length;
    }
    std::memset(at, 0, static_cast<size_t>(out + bytes - at));
}

}  // namespace

template <class TTiled>
bool CTilePacker<TTiled>::Pack(const TTiled& image, const NRECT& rect)
{
    packed = false;
    columnsNeeded = rowsNeeded = 0;
    NRECT tiles = rect;
    tiles.AlignToGrid(kTileSide);
    tiles.Divide(kTileSide);
    const int32_t count = std::max(tiles.width * tiles.height, 0);
    std::vector<TPackJob<TTiled>> jobs(static_cast<size_t>(count));
    size_t next = 0;
    int64_t present = 0;
    for (int32_t row = tiles.y; row < tiles.y + tiles.height; ++row) {
        for (int32_t column = tiles.x; column < tiles.x + tiles.width; ++column) {
            TPackJob<TTiled>& job = jobs[next++];
            job.column = column;
            job.row = row;
            job.tile = image.PeekTile(column, row);
            // A tile kept packed that cannot be inflated is no absent tile.
            if (!job.tile && image.HasTile(column, row)) return false;
            if (!job.tile) continue;
            ++present;
            columnsNeeded = std::max(columnsNeeded, column + 1);
            rowsNeeded = std::max(rowsNeeded, row + 1);
        }
    }
    CPackedBytesHold hold;
    TPackedBytes& bytes = hold.Bytes();
    // Only a tile that packs smaller than it is kept packed, and an absent
    // one packs to nothing: the room is that of the present tiles (a pack
    // of a mostly empty canvas once asked for a gigabyte). Without room for
    // them every tile is stored raw.
    const bool room = method != kPackStored && bytes.Reserve(present * TTiled::kTileBytes);
    ParallelFor(count, [&](int32_t i) { PackJob(jobs[i], room ? method : kPackStored, bytes); });
    std::vector<int64_t> offsets(jobs.size() + 1);
    offsets[0] = 4;
    for (size_t i = 0; i < jobs.size(); ++i) offsets[i + 1] = offsets[i] + EntryBytes(jobs[i]);
    const int64_t total = offsets.back();
    stream->Clear();
    if (total > std::numeric_limits<int32_t>::max() || !stream->EnsureRoom(static_cast<int32_t>(total))) return false;
    StoreLe32(stream->data, static_cast<uint32_t>(count));
    auto write = [&](int32_t i) { WriteEntry(jobs[i], method, bytes.data.get(), stream->data + offsets[i]); };
    if (total >= kParallelWriteBytes) {
        ParallelFor(count, write);
    } else {
        for (int32_t i = 0; i < count; ++i) write(i);
    }
    stream->bytePos = static_cast<int32_t>(total);
    // The unused tail of the last block reads as zeros, never as stale bytes.
    std::memset(stream->data + total, 0, static_cast<size_t>(stream->capacity - total));
    packed = true;
    return true;
}

template <class TTiled>
bool CTilePacker<TTiled>::Unpack(TTiled& image) const
{
    if (!packed) return true;
    constexpr int32_t kRaw = TTiled::kTileBytes;
    CBitStream& s = *stream;
    s.Rewind();
    int32_t remaining = s.ReadInt32();
    std::vector<uint8_t> scratch(2 * kRaw);
    for (; remaining > 0; --remaining) {
        if (static_cast<int64_t>(s.bytePos) + 12 > s.capacity) return false;
        const int32_t column = s.ReadInt32();
        const int32_t row = s.ReadInt32();
        const int32_t tag = s.ReadInt32();
        if (tag == kTagAbsent) {
            image.FreeTile(column, row);
            continue;
        }
        if (tag != kTagUniform && tag != kPackStored && tag != kPackZlib && tag != kPackFastLz) return false;
        auto* tile = image.GetTileChecked(column, row);
        if (!tile) return false;  // the grid has shrunk since packing
        uint8_t* pixels = TTiled::TileRow(tile, 0);
        if (tag == kTagUniform) {
            typename TTiled::TStored value = 0;
            if (!ReadUniform<TTiled>(s, value)) return false;
            s.AlignRead(4);
            tile->Fill(value);
            continue;
        }
        const int32_t length = s.ReadInt32();
        const bool fits = tag == kPackStored ? length == kRaw : length > 0 && length <= 2 * kRaw;
        if (!fits || !s.ReadBytes(tag == kPackStored ? pixels : scratch.data(), length)) return false;
        s.AlignRead(4);
        if (tag != kPackStored && !DecompressTile(tag, scratch.data(), length, pixels, kRaw)) {
            std::memset(pixels, 0, kRaw);  // a defined tile, never half a restore
            return false;
        }
    }
    return true;
}

template class CTilePacker<CImageTile32>;
template class CTilePacker<CImageTile8>;
template class CTilePacker<CImageTile1>;

}  // namespace vorn
