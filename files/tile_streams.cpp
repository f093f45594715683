#include "files/tile_streams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/byte_order.h"
#include "foundation/zlib_buffer.h"
#include "platform/parallel_jobs.h"

namespace vorn {

namespace {

constexpr size_t kRecordHead = 16;
constexpr size_t kRowIndexBytes = 4;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

// Tiles go through deflate in batches spread over the worker threads, and
// their records are written in grid order once a batch is packed: the bytes
// are those of packing the tiles one by one. A batch holds about 4 MB of
// pixels, so that each thread gets several tiles and the slots stay small.
template <class TTiled>
constexpr int32_t BatchTiles()
{
    return static_cast<int32_t>(std::max<size_t>(64, (size_t{4} << 20) / TTiled::kTileBytes));
}

// One tile of a batch: where it lies and its pixels; on the write side the
// length packed into its slot, on the read side its record's stream.
struct TTileJob {
    int32_t column = 0, row = 0;
    uint8_t* pixels = nullptr;  // null for a record without pixels (read side)
    const uint8_t* packed = nullptr;
    size_t packedLength = 0;
    bool ok = false;
};

bool WriteRecord(const TTileJob& job, const uint8_t* packed, CBitStream& out)
{
    return out.WriteInt32(job.column) && out.WriteInt32(job.row) && out.WriteInt32(0) &&
           out.WriteInt32(static_cast<int32_t>(job.packedLength)) &&
           out.WriteBytes(packed, static_cast<int32_t>(job.packedLength)) && out.AlignWrite4(false);
}

bool PackBatch(TTileJob* jobs, int32_t count, size_t raw, uint8_t* work, CBitStream& out)
{
    // Twice the raw size lies above deflate's bound for any tile.
    const size_t slot = 2 * raw;
    ParallelFor(count, [&](int32_t i) {
        TTileJob& job = jobs[i];
        job.ok = DeflateBuffer(job.pixels, raw, work + static_cast<size_t>(i) * slot, slot, job.packedLength);
    });
    for (int32_t i = 0; i < count; ++i)
        if (!jobs[i].ok || !WriteRecord(jobs[i], work + static_cast<size_t>(i) * slot, out)) return false;
    return true;
}

template <class TTiled>
bool WriteTiles(const TTiled& image, CBitStream& out)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    const int32_t count = image.CountTiles();
    if (!out.WriteInt32(count)) return false;
    if (count == 0) return true;
    if (!out.WriteInt32(kTileSide)) return false;
    const int32_t batch = std::min(BatchTiles<TTiled>(), count);
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[2 * kRaw * static_cast<size_t>(batch)]);
    std::unique_ptr<TTileJob[]> jobs(new (std::nothrow) TTileJob[static_cast<size_t>(batch)]);
    if (!work || !jobs) return false;
    int32_t queued = 0;
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const auto* tile = image.PeekTile(column, row);
            if (!tile) continue;
            TTileJob& job = jobs[queued++];
            job.column = column;
            job.row = row;
            job.pixels = const_cast<uint8_t*>(TTiled::TileRow(tile, 0));
            if (queued == batch) {
                if (!PackBatch(jobs.get(), queued, kRaw, work.get(), out)) return false;
                queued = 0;
            }
        }
    }
    return PackBatch(jobs.get(), queued, kRaw, work.get(), out);
}

// Inflates the batch's tiles on the worker threads. A tile whose pixels do
// not inflate whole is left blank.
void UnpackBatch(const TTileJob* jobs, int32_t count, size_t raw)
{
    ParallelFor(count, [&](int32_t i) {
        const TTileJob& job = jobs[i];
        if (!job.pixels) return;
        size_t got = 0;
        if (!InflateBuffer(job.packed, job.packedLength, job.pixels, got, raw) || got != raw)
            std::memset(job.pixels, 0, raw);
    });
}

bool IsQueued(const TTileJob* jobs, int32_t count, int32_t column, int32_t row)
{
    for (int32_t i = 0; i < count; ++i)
        if (jobs[i].column == column && jobs[i].row == row) return true;
    return false;
}

// The records are parsed and their tiles allocated here, in file order; the
// pixels inflate in batches on the worker threads. A damaged file may name
// one tile twice: the batch is finished first, so that the later record
// still wins.
template <class TTiled>
bool ReadTiles(TTiled& image, const uint8_t* data, size_t length)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    if (length < 4) return true;
    const uint32_t count = LoadLe32(data);
    if (count == 0) return true;
    if (length < 8 || LoadLe32(data + 4) != static_cast<uint32_t>(kTileSide)) return false;
    const int32_t batch = static_cast<int32_t>(std::min<uint32_t>(BatchTiles<TTiled>(), count));
    std::unique_ptr<TTileJob[]> jobs(new (std::nothrow) TTileJob[static_cast<size_t>(batch)]);
    if (!jobs) return false;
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
        // Pixels inflate straight into the tile, which is not cleared first.
        uint8_t* pixels = nullptr;
        const auto* tile = flag == 0 ? image.FillTile(column, row, [&](uint8_t* p) { pixels = p; })
                                     : image.GetTileChecked(column, row);
        if (!tile) {
            UnpackBatch(jobs.get(), queued, kRaw);
            return false;
        }
        if (queued == batch || IsQueued(jobs.get(), queued, column, row)) {
            UnpackBatch(jobs.get(), queued, kRaw);
            queued = 0;
        }
        TTileJob& job = jobs[queued++];
        job.column = column;
        job.row = row;
        job.pixels = pixels;
        job.packed = head + kRecordHead;
        job.packedLength = packed;
        offset = std::min(RoundUp4(offset + kRecordHead + packed), length);
    }
    UnpackBatch(jobs.get(), queued, kRaw);
    return true;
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

bool ReadTileStream(CImageTile32& image, const uint8_t* data, size_t length)
{
    return ReadTiles(image, data, length);
}
bool ReadTileStream(CImageTile8& image, const uint8_t* data, size_t length)
{
    return ReadTiles(image, data, length);
}
bool ReadTileStream(CImageTile1& image, const uint8_t* data, size_t length)
{
    return ReadTiles(image, data, length);
}

bool WriteRowStream(const CImageTile32& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile8& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile1& image, CBitStream& out) { return WriteRows(image, out); }

bool ReadRowStream(CImageTile32& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile8& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile1& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }

}  // namespace vorn
