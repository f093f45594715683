#include "files/tile_streams.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/zlib_buffer.h"
#include "foundation/byte_order.h"

namespace vorn {

namespace {

constexpr int32_t kTileSide = 128;
constexpr size_t kRecordHead = 16;
constexpr size_t kRowIndexBytes = 4;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

template <class TTiled>
bool WriteTiles(const TTiled& image, CBitStream& out)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    const int32_t count = image.CountTiles();
    if (!out.WriteInt32(count)) return false;
    if (count == 0) return true;
    if (!out.WriteInt32(kTileSide)) return false;
    // Twice the raw size lies above zlib's bound for any tile.
    std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[2 * kRaw]);
    if (!work) return false;
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const auto* tile = image.PeekTile(column, row);
            if (!tile) continue;
            size_t packed = 0;
            if (!DeflateBuffer(TTiled::TileRow(tile, 0), kRaw, work.get(), 2 * kRaw, packed)) return false;
            if (!out.WriteInt32(column) || !out.WriteInt32(row) || !out.WriteInt32(0) ||
                !out.WriteInt32(static_cast<int32_t>(packed)) ||
                !out.WriteBytes(work.get(), static_cast<int32_t>(packed)) || !out.AlignWrite4(false))
                return false;
        }
    }
    return true;
}

template <class TTiled>
bool ReadTiles(TTiled& image, const uint8_t* data, size_t length, const TTileReadProc& onTile)
{
    constexpr size_t kRaw = TTiled::kTileBytes;
    if (length < 4) return true;
    const uint32_t count = LoadLe32(data);
    if (count == 0) return true;
    if (length < 8 || LoadLe32(data + 4) != static_cast<uint32_t>(kTileSide)) return false;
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
        auto inflate = [&](uint8_t* pixels) {
            size_t got = 0;
            if (!InflateBuffer(head + kRecordHead, packed, pixels, got, kRaw) || got != kRaw)
                std::memset(pixels, 0, kRaw);
        };
        const auto* tile = flag == 0 ? image.FillTile(column, row, inflate) : image.GetTileChecked(column, row);
        if (!tile) return false;
        if (onTile) onTile(column, row);
        offset = std::min(RoundUp4(offset + kRecordHead + packed), length);
    }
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

bool ReadTileStream(CImageTile32& image, const uint8_t* data, size_t length, const TTileReadProc& onTile)
{
    return ReadTiles(image, data, length, onTile);
}
bool ReadTileStream(CImageTile8& image, const uint8_t* data, size_t length, const TTileReadProc& onTile)
{
    return ReadTiles(image, data, length, onTile);
}
bool ReadTileStream(CImageTile1& image, const uint8_t* data, size_t length, const TTileReadProc& onTile)
{
    return ReadTiles(image, data, length, onTile);
}

bool WriteRowStream(const CImageTile32& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile8& image, CBitStream& out) { return WriteRows(image, out); }
bool WriteRowStream(const CImageTile1& image, CBitStream& out) { return WriteRows(image, out); }

bool ReadRowStream(CImageTile32& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile8& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }
bool ReadRowStream(CImageTile1& image, const uint8_t* data, size_t length) { return ReadRows(image, data, length); }

}  // namespace vorn
