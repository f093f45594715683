#include "files/tile_streams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/byte_order.h"
#include "foundation/shared_bytes.h"
#include "foundation/zlib_buffer.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

constexpr size_t kRecordHead = 16;
constexpr size_t kRowIndexBytes = 4;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

// The buffer of a batch on the write side gives each tile three raw sizes:
// two for its stream (above deflate's bound for any tile) and one for the
// pixels of a tile kept packed.
constexpr size_t kPackedSlots = 2;
constexpr size_t kWorkSlots = 3;

// Tiles go through deflate in batches spread over the worker threads, and
// their records are written in grid order once a batch is packed: the bytes
// are those of packing the tiles one by one. A batch holds about 4 MB of
// pixels, so that each thread gets several tiles and the slots stay small.
template <class TTiled>
constexpr int32_t BatchTiles()
{
    return static_cast<int32_t>(std::max<size_t>(64, (size_t{4} << 20) / TTiled::kTileBytes));
}

// One tile of a batch on the write side: where it lies, its slot, and the
// length packed into its slot of the batch's buffer.
template <class TSlot>
struct TWriteJob {
    int32_t column = 0, row = 0;
    const TSlot* slot = nullptr;
    const uint8_t* pixels = nullptr;  // null for a tile still kept packed
    size_t packedLength = 0;
    bool ok = false;
};

template <class TJob>
bool WriteRecord(const TJob& job, const uint8_t* packed, CBitStream& out)
{
    return out.WriteInt32(job.column) && out.WriteInt32(job.row) && out.WriteInt32(0) &&
           out.WriteInt32(static_cast<int32_t>(job.packedLength)) &&
           out.WriteBytes(packed, static_cast<int32_t>(job.packedLength)) && out.AlignWrite4(false);
}

// A tile an open kept packed is inflated into the batch's buffer rather than
// into the image, so that a save leaves what the image holds as it was; it
// is packed anew like any tile, so the file is the one its pixels give.
template <class TJob>
bool PackBatch(TJob* jobs, int32_t count, size_t raw, uint8_t* work, CBitStream& out)
{
    ParallelFor(count, [&](int32_t i) {
        TJob& job = jobs[i];
        uint8_t* packed = work + static_cast<size_t>(i) * kWorkSlots * raw;
        const uint8_t* pixels = job.pixels;
        if (!pixels) {
            uint8_t* inflated = packed + kPackedSlots * raw;
            job.slot->CopyRawBytes(inflated);
            pixels = inflated;
        }
        job.ok = DeflateBuffer(pixels, raw, packed, kPackedSlots * raw, job.packedLength);
    });
    for (int32_t i = 0; i < count; ++i)
        if (!jobs[i].ok || !WriteRecord(jobs[i], work + static_cast<size_t>(i) * kWorkSlots * raw, out)) return false;
    return true;
}

template <class TTiled>
bool WriteTiles(const TTiled& image, CBitStream& out)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    using TJob = TWriteJob<typename TTiled::TSlot>;
    const int32_t count = image.CountTiles();
    if (!out.WriteInt32(count)) return false;
    if (count == 0) return true;
    if (!out.WriteInt32(kTileSide)) return false;
    const int32_t batch = std::min(BatchTiles<TTiled>(), count);
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[kWorkSlots * kRaw * static_cast<size_t>(batch)]);
    std::unique_ptr<TJob[]> jobs(new (std::nothrow) TJob[static_cast<size_t>(batch)]);
    if (!work || !jobs) return false;
    int32_t queued = 0;
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const typename TTiled::TSlot* slot = image.PeekSlot(column, row);
            if (!*slot) continue;
            TJob& job = jobs[queued++];
            job.column = column;
            job.row = row;
            job.slot = slot;
            job.pixels = slot->IsInflated() ? TTiled::TileRow(slot->get(), 0) : nullptr;
            if (queued == batch) {
                if (!PackBatch(jobs.get(), queued, kRaw, work.get(), out)) return false;
                queued = 0;
            }
        }
    }
    return PackBatch(jobs.get(), queued, kRaw, work.get(), out);
}

// One record of a batch on the read side: where its tile lies and its
// stream; a record flagged without pixels makes a blank tile.
struct TReadJob {
    int32_t column = 0, row = 0;
    bool flagged = false;
    const uint8_t* packed = nullptr;
    size_t packedLength = 0;
    bool whole = false;
};

// Whether a stream inflates to exactly one tile's raw bytes: it is inflated
// into a buffer of the calling thread, which stays in its cache.
bool InflatesWhole(const uint8_t* packed, size_t length, size_t raw)
{
    thread_local std::unique_ptr<uint8_t[]> scratch;
    thread_local size_t scratchLength = 0;
    if (scratchLength < raw) {
        scratch.reset(new (std::nothrow) uint8_t[raw]);
        scratchLength = scratch ? raw : 0;
        if (!scratch) return false;
    }
    size_t got = 0;
    return InflateBuffer(packed, length, scratch.get(), got, raw) && got == raw;
}

// The zlib stream of a blank tile's raw bytes, in a block of its own that
// every blank tile read refers to; null without memory.
struct TBlankTileStream {
    std::shared_ptr<const uint8_t> block;
    size_t length = 0;
};

TBlankTileStream PackBlankTile(size_t raw)
{
    TBlankTileStream blank;
    const std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[raw]());
    std::shared_ptr<uint8_t> packed = NewSharedBytes(DeflateBufferBound(raw));
    if (zeros && packed && DeflateBuffer(zeros.get(), raw, packed.get(), DeflateBufferBound(raw), blank.length))
        blank.block = std::move(packed);
    return blank;
}

// Makes the absent tile at a grid position blank: it keeps the blank
// stream, as tiles read keep theirs, so that a record of a few bytes costs
// no tile of memory until the tile is first read. False without memory.
template <class TTiled>
bool KeepBlankTile(TTiled& image, int32_t column, int32_t row)
{
    static const TBlankTileStream blank = PackBlankTile(TTiled::kTileBytes);
    return blank.block && image.KeepPackedTile(column, row, blank.block.get(), blank.length, blank.block);
}

// Checks the batch's streams on the worker threads, then stores its records
// in file order, so that of a tile named twice the later record wins. A
// tile whose stream inflates whole is kept packed until first read; one
// whose stream does not is made blank and `whole` cleared; a flagged one is
// made blank unless the tile is there. False when memory for a kept stream
// ran out.
template <class TTiled>
bool StoreBatch(TTiled& image, TReadJob* jobs, int32_t count, const std::shared_ptr<const uint8_t>& block,
                bool& whole)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    ParallelFor(count, [&](int32_t i) {
        TReadJob& job = jobs[i];
        job.whole = job.flagged || InflatesWhole(job.packed, job.packedLength, kRaw);
    });
    for (int32_t i = 0; i < count; ++i) {
        const TReadJob& job = jobs[i];
        if (job.whole && !job.flagged) {
            if (!image.KeepPackedTile(job.column, job.row, job.packed, job.packedLength, block)) return false;
            continue;
        }
        if (!job.whole) {
            whole = false;
            image.FreeTile(job.column, job.row);
        }
        if (!image.HasTile(job.column, job.row) && !KeepBlankTile(image, job.column, job.row)) return false;
    }
    return true;
}

template <class TTiled>
bool ReadTiles(TTiled& image, const uint8_t* data, size_t length, const std::shared_ptr<const uint8_t>& block)
{
    if (length < 4) return true;
    const uint32_t count = LoadLe32(data);
    if (count == 0) return true;
    if (length < 8 || LoadLe32(data + 4) != static_cast<uint32_t>(kTileSide)) return false;
    const int32_t batch = static_cast<int32_t>(std::min<uint32_t>(BatchTiles<TTiled>(), count));
    std::unique_ptr<TReadJob[]> jobs(new (std::nothrow) TReadJob[static_cast<size_t>(batch)]);
    if (!jobs) return false;
    bool whole = true;
    int32_t queued = 0;
    size_t offset = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (length - offset < kRecordHead) break;
        const uint8_t* head = data + offset;
        const int32_t column = static_cast<int32_t>(LoadLe32(head));
        const int32_t row = static_cast<int32_t>(LoadLe32(head + 4));
        const uint32_t flag = LoadLe32(head + 8);
        const size_t packed = LoadLe32(head + 12);
        if (length - offset - kRecordHead < packed) break;
        // A record outside the grid ends the read; the records before it stay.
        if (!image.PeekSlot(column, row)) {
            StoreBatch(image, jobs.get(), queued, block, whole);
            return false;
        }
        TReadJob& job = jobs[queued++];
        job.column = column;
        job.row = row;
        job.flagged = flag != 0;
        job.packed = head + kRecordHead;
        job.packedLength = packed;
        if (queued == batch) {
            if (!StoreBatch(image, jobs.get(), queued, block, whole)) return false;
            queued = 0;
        }
        offset = std::min(RoundUp4(offset + kRecordHead + packed), length);
    }
    return StoreBatch(image, jobs.get(), queued, block, whole) && whole;
}

template <class TTiled>
bool WriteRows(const TTiled& image, CBitStream& out)
{
    const size_t rowBytes = RowStreamRowBytes(image.width, TTiled::kBits);
    for (int32_t y = 0; y < image.height; ++y) {
        if (!image.HasTilesInRowSpan(0, y, image.width)) continue;
        image.GetRow(image.rowBuffer.get(), 0, y, image.width);
        if (!out.WriteInt32(y) ||
            !out.WriteBytes(image.rowBuffer.get(), static_cast<int32_t>(rowBytes)))
            return false;
    }
    return true;
}

template <class TTiled>
bool ReadRows(TTiled& image, const uint8_t* data, size_t length)
{
    if (length == 0) return true;
    const size_t rowBytes = RowStreamRowBytes(image.width, TTiled::kBits);
    const size_t record = kRowIndexBytes + rowBytes;
    size_t offset = 0;
    while (length - offset >= record) {
        const int32_t y = static_cast<int32_t>(LoadLe32(data + offset));
        if (y >= 0 && y < image.height) {
            std::memcpy(image.rowBuffer.get(), data + offset + kRowIndexBytes, rowBytes);
            image.PutRow(image.rowBuffer.get(), 0, y, image.width);
        }
        offset += record;
    }
    if (offset != length) return false;
    image.ReleaseEmptyTiles();
    return true;
}

}  // namespace

size_t RowStreamRowBytes(int32_t width, int bits)
{
    const size_t pixels = (static_cast<size_t>(width > 0 ? width : 0) + 63) / 64 * 64;
    return pixels * static_cast<size_t>(bits) / 8;
}

bool WriteTileStream(const CImageTile32& image, CBitStream& out) { return WriteTiles(image, out); }
bool WriteTileStream(const CImageTile8& image, CBitStream& out) { return WriteTiles(image, out); }
bool WriteTileStream(const CImageTile1& image, CBitStream& out) { return WriteTiles(image, out); }

bool ReadTileStream(CImageTile32& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block)
{
    return ReadTiles(image, data, length, block);
}
bool ReadTileStream(CImageTile8& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block)
{
    return ReadTiles(image, data, length, block);
}
bool ReadTileStream(CImageTile1& image, const uint8_t* data, size_t length,
                    const std::shared_ptr<const uint8_t>& block)
{
    return ReadTiles(image, data, length, block);
}

bool WriteRowStream(const CImageTile32& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile8& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile1& image, CBitStream& out) { return WriteRows(image, out); }

bool ReadRowStream(CImageTile32& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile8& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile1& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }

}  // namespace vorn
