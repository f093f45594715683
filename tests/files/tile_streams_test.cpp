#include "files/tile_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/shared_bytes.h"
#include "platform/parallel_jobs.h"

#include <zlib.h>

namespace vorn {
namespace {

std::vector<uint8_t> Bytes(const CBitStream& s) { return std::vector<uint8_t>(s.data, s.data + s.bytePos); }

template <class TTiled>
void ExpectSamePixels(const TTiled& a, const TTiled& b)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) FAIL() << x << "," << y;
}

TEST(TileStreams, EmptyImageAndTheOneTileCase)
{
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(1000, 300));
    CBitStream tiles(1024), rows(1024);
    ASSERT_TRUE(WriteTileStream(image, tiles));
    EXPECT_EQ(Bytes(tiles), std::vector<uint8_t>(4, 0));
    ASSERT_TRUE(WriteRowStream(image, rows));
    EXPECT_EQ(rows.bytePos, 0);

    image.SetPixel(5, 130, 0xFF112233);
    CBitStream t2(1024), r2(1024);
    ASSERT_TRUE(WriteTileStream(image, t2));
    const std::vector<uint8_t> b = Bytes(t2);
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(LoadLe32(&b[0]), 1u);
    EXPECT_EQ(LoadLe32(&b[4]), 128u);
    EXPECT_EQ(LoadLe32(&b[8]), 0u);   // column
    EXPECT_EQ(LoadLe32(&b[12]), 1u);  // row
    EXPECT_EQ(LoadLe32(&b[16]), 0u);  // data flag
    EXPECT_EQ(b.size(), (24 + LoadLe32(&b[20]) + 3) / 4 * 4);
    ASSERT_TRUE(WriteRowStream(image, r2));
    ASSERT_EQ(r2.bytePos, 128 * (4 + 4096));
    EXPECT_EQ(LoadLe32(r2.data), 128u);
    EXPECT_EQ(LoadLe32(r2.data + 127 * 4100), 255u);

    CImageTile32 back;
    EXPECT_TRUE(back.Resize(1000, 300));
    ASSERT_TRUE(ReadTileStream(back, t2.data, t2.bytePos));
    ExpectSamePixels(image, back);
    CImageTile32 back2;
    EXPECT_TRUE(back2.Resize(1000, 300));
    ASSERT_TRUE(ReadRowStream(back2, r2.data, r2.bytePos));
    ExpectSamePixels(image, back2);
    EXPECT_EQ(back2.CountTiles(), 1);
}

TEST(TileStreams, EveryDepthRoundTripsThroughBothStreams)
{
    std::mt19937 rng(3);
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    EXPECT_TRUE(i32.Resize(300, 200));
    EXPECT_TRUE(i8.Resize(300, 200));
    EXPECT_TRUE(i1.Resize(100, 260));
    for (int k = 0; k < 3000; ++k) {
        i32.SetPixel(rng() % 300, rng() % 200, rng() | 0xFF000000u);
        i8.SetPixel(rng() % 300, rng() % 200, static_cast<uint8_t>(rng() | 1));
        i1.SetPixel(rng() % 100, rng() % 260, 1);
    }
    auto check = [](auto& image, auto fresh) {
        CBitStream tiles(1024), rows(1024);
        ASSERT_TRUE(WriteTileStream(image, tiles));
        ASSERT_TRUE(WriteRowStream(image, rows));
        EXPECT_TRUE(fresh->Resize(image.width, image.height));
        ASSERT_TRUE(ReadTileStream(*fresh, tiles.data, tiles.bytePos));
        ExpectSamePixels(image, *fresh);
        EXPECT_TRUE(fresh->Resize(image.width, image.height));
        ASSERT_TRUE(ReadRowStream(*fresh, rows.data, rows.bytePos));
        ExpectSamePixels(image, *fresh);
    };
    CImageTile32 a;
    CImageTile8 b;
    CImageTile1 c;
    check(i32, &a);
    check(i8, &b);
    check(i1, &c);
    // A 1-bit image 100 pixels wide stores rows of 16 bytes.
    CBitStream rows(1024);
    WriteRowStream(i1, rows);
    EXPECT_EQ(rows.bytePos % (4 + 16), 0);
    EXPECT_EQ(RowStreamRowBytes(100, 1), 16u);
}

// A tile stream made by hand: records in any order, flags and counts as given.
struct TStreamBuilder {
    std::vector<uint8_t> bytes;
    void Int(uint32_t v)
    {
        uint8_t b[4];
        StoreLe32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void Record(uint32_t column, uint32_t row, uint32_t flag, const std::vector<uint8_t>& packed)
    {
        Int(column), Int(row), Int(flag), Int(static_cast<uint32_t>(packed.size()));
        bytes.insert(bytes.end(), packed.begin(), packed.end());
        while (bytes.size() % 4) bytes.push_back(0);
    }
};

TEST(TileStreams, ReaderHandlesOrderFlagsCountsAndDamage)
{
    CImageTile8 source;
    EXPECT_TRUE(source.Resize(256, 256));
    source.SetPixel(3, 3, 9);
    source.SetPixel(200, 200, 7);
    CBitStream written(1024);
    WriteTileStream(source, written);
    // Pull the two records apart to rebuild them in reverse order.
    const std::vector<uint8_t> all = Bytes(written);
    const size_t firstLength = 16 + (LoadLe32(&all[20]) + 3) / 4 * 4;
    std::vector<uint8_t> firstPacked(all.begin() + 24, all.begin() + 24 + LoadLe32(&all[20]));
    std::vector<uint8_t> secondPacked(all.begin() + 8 + firstLength + 16,
                                      all.begin() + 8 + firstLength + 16 + LoadLe32(&all[8 + firstLength + 12]));

    TStreamBuilder reversed;
    reversed.Int(2), reversed.Int(128);
    reversed.Record(1, 1, 0, secondPacked);
    reversed.Record(0, 0, 0, firstPacked);
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(256, 256));
    ASSERT_TRUE(ReadTileStream(image, reversed.bytes.data(), reversed.bytes.size()));
    ExpectSamePixels(source, image);

    TStreamBuilder flagged;  // says 3 tiles, holds 2, one of them flagged blank
    flagged.Int(3), flagged.Int(128);
    flagged.Record(0, 0, 5, firstPacked);
    flagged.Record(1, 1, 0, secondPacked);
    EXPECT_TRUE(image.Resize(256, 256));
    ASSERT_TRUE(ReadTileStream(image, flagged.bytes.data(), flagged.bytes.size()));
    EXPECT_EQ(image.CountTiles(), 2);
    EXPECT_EQ(image.GetPixel(3, 3), 0);
    EXPECT_EQ(image.GetPixel(200, 200), 7);

    TStreamBuilder size64;
    size64.Int(1), size64.Int(64);
    size64.Record(0, 0, 0, firstPacked);
    EXPECT_TRUE(image.Resize(256, 256));
    EXPECT_FALSE(ReadTileStream(image, size64.bytes.data(), size64.bytes.size()));
    EXPECT_EQ(image.CountTiles(), 0);

    TStreamBuilder outside;
    outside.Int(2), outside.Int(128);
    outside.Record(0, 0, 0, firstPacked);
    outside.Record(2, 0, 0, secondPacked);
    EXPECT_FALSE(ReadTileStream(image, outside.bytes.data(), outside.bytes.size()));
    EXPECT_EQ(image.GetPixel(3, 3), 9);

    // Packed bytes that are no zlib stream, a stream cut short and one with
    // a changed byte: the tile is made wholly blank, the record after it is
    // read, and the answer tells of the damage.
    const std::vector<uint8_t> halfPacked(firstPacked.begin(), firstPacked.begin() + firstPacked.size() / 2);
    std::vector<uint8_t> flipped = firstPacked;
    flipped[flipped.size() / 2] ^= 0x10;
    for (const std::vector<uint8_t>& packed : {std::vector<uint8_t>{1, 2, 3, 4, 5}, halfPacked, flipped}) {
        TStreamBuilder garbage;
        garbage.Int(2), garbage.Int(128);
        garbage.Record(0, 0, 0, packed);
        garbage.Record(1, 1, 0, secondPacked);
        EXPECT_TRUE(image.Resize(256, 256));
        EXPECT_FALSE(ReadTileStream(image, garbage.bytes.data(), garbage.bytes.size()));
        const CImage8* tile = image.PeekTile(0, 0);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->IsAll(0));
        EXPECT_EQ(image.GetPixel(200, 200), 7);
    }

    // Every truncation ends without reading outside the data.
    for (size_t cut = 0; cut < all.size(); ++cut) {
        EXPECT_TRUE(image.Resize(256, 256));
        EXPECT_EQ(ReadTileStream(image, all.data(), cut), cut < 4 || cut >= 8) << cut;
    }
}

// A blank tile a record makes, flagged or of a stream that does not
// inflate whole, is kept packed like any tile read: each 16-byte record
// once took a tile's memory, and a file of a megabyte of them gigabytes.
// The tiles read blank and write back as blank tiles.
template <class TTiled>
void ExpectBlankTilesKeptPacked()
{
    TStreamBuilder blanks;
    blanks.Int(3), blanks.Int(128);
    blanks.Record(0, 0, 1, {});
    blanks.Record(1, 0, 0, {1, 2, 3});  // no zlib stream
    blanks.Record(2, 1, 7, {});
    TTiled image;
    EXPECT_TRUE(image.Resize(300, 200));
    EXPECT_FALSE(ReadTileStream(image, blanks.bytes.data(), blanks.bytes.size()));  // for the damaged record
    EXPECT_EQ(image.CountTiles(), 3);
    for (int32_t i = 0; i < image.tileCount; ++i) EXPECT_FALSE(image.tiles[i].IsInflated()) << i;

    CBitStream written(1024);
    ASSERT_TRUE(WriteTileStream(image, written));
    TTiled back;
    EXPECT_TRUE(back.Resize(300, 200));
    ASSERT_TRUE(ReadTileStream(back, written.data, written.bytePos));
    EXPECT_EQ(back.CountTiles(), 3);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y) != 0 || back.GetPixel(x, y) != 0) FAIL() << x << "," << y;
}

TEST(TileStreams, BlankTilesOfRecordsAreKeptPacked)
{
    ExpectBlankTilesKeptPacked<CImageTile32>();
    ExpectBlankTilesKeptPacked<CImageTile8>();
    ExpectBlankTilesKeptPacked<CImageTile1>();
}

TEST(TileStreams, RowStreamIntoLargerImageAndPartialRecords)
{
    CImageTile32 small;
    EXPECT_TRUE(small.Resize(300, 300));
    small.SetPixel(10, 10, 0xFF00FF00);
    small.SetPixel(200, 200, 0x00FFFFFF);  // transparent: its tile is released on reading
    CBitStream rows(1024);
    WriteRowStream(small, rows);
    // Larger, but its rows round up to the same 320 pixels.
    CImageTile32 large;
    EXPECT_TRUE(large.Resize(320, 700));
    ASSERT_TRUE(ReadRowStream(large, rows.data, rows.bytePos));
    EXPECT_EQ(large.GetPixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(large.CountTiles(), 1);
    EXPECT_TRUE(large.Resize(320, 700));
    EXPECT_FALSE(ReadRowStream(large, rows.data, rows.bytePos - 1));
    EXPECT_EQ(large.GetPixel(10, 10), 0xFF00FF00u);
}

// An image of several packing batches, written on one thread and on many:
// the same bytes, every record a plain zlib stream of its tile's raw bytes
// in grid order, and read back on many threads.
TEST(TileStreams, ThreadedStreamsMatchOneThreadAndPlainZlib)
{
    std::mt19937 rng(11);
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(1300, 900));  // 11 x 8 tiles, 75 of them present
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column)
            if ((row * 11 + column) % 7 != 3)
                for (int k = 0; k < 40; ++k)
                    image.SetPixel(column * 128 + rng() % 128, std::min<int32_t>(row * 128 + rng() % 128, 899),
                                   rng() | 0xFF000000u);
    ASSERT_EQ(image.CountTiles(), 75);

    std::vector<std::vector<uint8_t>> streams;
    for (int32_t limit : {1, 3, 0}) {
        SetParallelThreadLimit(limit);
        CBitStream out(1024);
        ASSERT_TRUE(WriteTileStream(image, out));
        streams.push_back(Bytes(out));
    }
    SetParallelThreadLimit(0);
    EXPECT_EQ(streams[0], streams[1]);
    EXPECT_EQ(streams[0], streams[2]);

    const std::vector<uint8_t>& b = streams[2];
    std::vector<std::pair<int32_t, int32_t>> written;
    size_t offset = 8;
    for (uint32_t i = 0; i < LoadLe32(&b[0]); ++i) {
        const int32_t column = static_cast<int32_t>(LoadLe32(&b[offset])), row = static_cast<int32_t>(LoadLe32(&b[offset + 4]));
        const uint32_t packed = LoadLe32(&b[offset + 12]);
        std::vector<uint8_t> raw(CImageTile32::kTileBytes);
        uLongf rawLength = static_cast<uLongf>(raw.size());
        ASSERT_EQ(uncompress(raw.data(), &rawLength, &b[offset + 16], packed), Z_OK);
        ASSERT_EQ(rawLength, raw.size());
        EXPECT_EQ(std::memcmp(raw.data(), CImageTile32::TileRow(image.PeekTile(column, row), 0), raw.size()), 0);
        written.emplace_back(column, row);
        offset += (16 + packed + 3) / 4 * 4;
    }
    EXPECT_EQ(offset, b.size());

    CImageTile32 back;
    EXPECT_TRUE(back.Resize(1300, 900));
    ASSERT_TRUE(ReadTileStream(back, b.data(), b.size()));
    ExpectSamePixels(image, back);
    std::vector<std::pair<int32_t, int32_t>> present;
    for (int32_t row = 0; row < image.gridRows; ++row)
        for (int32_t column = 0; column < image.gridColumns; ++column)
            if (image.PeekTile(column, row)) present.emplace_back(column, row);
    EXPECT_EQ(written, present);
}

// Tiles read stay packed until first read: a save of them gives the bytes
// they were read from and inflates nothing into the image, nor does a read
// of one tile that keeps nothing or a copy, and readers on many threads at
// once each get the one tile.
TEST(TileStreams, ReadTilesInflateOnFirstReadOnly)
{
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(1300, 900));
    for (int32_t y = 0; y < image.height; y += 3)
        for (int32_t x = (y * 7) % 11; x < image.width; x += 11) image.SetPixel(x, y, 0xFF000000u | uint32_t(x * y));
    CBitStream written(1024);
    ASSERT_TRUE(WriteTileStream(image, written));

    CImageTile32 back;
    EXPECT_TRUE(back.Resize(1300, 900));
    ASSERT_TRUE(ReadTileStream(back, written.data, written.bytePos));
    const auto inflatedCount = [](const CImageTile32& tiled) {
        int32_t n = 0;
        for (int32_t i = 0; i < tiled.tileCount; ++i) n += tiled.tiles[i].IsInflated() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(back.CountTiles(), image.CountTiles());
    EXPECT_EQ(inflatedCount(back), 0);
    CBitStream again(1024);
    ASSERT_TRUE(WriteTileStream(back, again));
    EXPECT_EQ(Bytes(again), Bytes(written));
    EXPECT_EQ(inflatedCount(back), 0);

    const CImage32* once = back.PeekTileOnce(1, 1);
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(std::memcmp(once->pixels, image.PeekTile(1, 1)->pixels, CImageTile32::kTileBytes), 0);
    CImageTile32 copy;
    ASSERT_TRUE(copy.CopyFrom(back));
    EXPECT_EQ(inflatedCount(back), 0);
    EXPECT_EQ(inflatedCount(copy), 0);
    ExpectSamePixels(image, copy);
    EXPECT_EQ(inflatedCount(back), 0);
    // Copied over, packed tiles give way to the copy's.
    CImageTile32 over;
    EXPECT_TRUE(over.Resize(1300, 900));
    ASSERT_TRUE(ReadTileStream(over, written.data, written.bytePos));
    ASSERT_TRUE(over.CopyFrom(copy));
    EXPECT_EQ(inflatedCount(over), image.CountTiles());
    ExpectSamePixels(image, over);

    constexpr int32_t kReadsPerTile = 8;
    std::vector<const CImage32*> got(static_cast<size_t>(back.tileCount * kReadsPerTile));
    ParallelFor(back.tileCount * kReadsPerTile, [&](int32_t job) {
        const int32_t i = job % back.tileCount;
        got[static_cast<size_t>(job)] = back.PeekTile(i % back.gridColumns, i / back.gridColumns);
    });
    for (int32_t job = 0; job < back.tileCount * kReadsPerTile; ++job)
        EXPECT_EQ(got[static_cast<size_t>(job)], back.tiles[job % back.tileCount].get());
    EXPECT_EQ(inflatedCount(back), image.CountTiles());
    ExpectSamePixels(image, back);
}

// Streams read from a shared block (a file's bytes) are referred to there,
// not copied, as are those of copies of the image; the block lives on with
// them after the reader and the image read into are gone.
TEST(TileStreams, StreamsReadFromASharedBlockOutliveIt)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(700, 500));
    for (int32_t y = 0; y < image.height; y += 2)
        for (int32_t x = (y * 5) % 13; x < image.width; x += 7) image.SetPixel(x, y, static_cast<uint8_t>(x + y));
    CBitStream written(1024);
    ASSERT_TRUE(WriteTileStream(image, written));
    const int32_t count = image.CountTiles();

    std::shared_ptr<uint8_t> block = NewSharedBytes(static_cast<size_t>(written.bytePos));
    ASSERT_TRUE(block);
    std::memcpy(block.get(), written.data, static_cast<size_t>(written.bytePos));
    auto back = std::make_unique<CImageTile8>();
    EXPECT_TRUE(back->Resize(700, 500));
    ASSERT_TRUE(ReadTileStream(*back, block.get(), static_cast<size_t>(written.bytePos), block));
    EXPECT_EQ(block.use_count(), 1 + count);
    CImageTile8 copy, moved;
    ASSERT_TRUE(copy.CopyFrom(*back));
    EXPECT_TRUE(moved.Resize(700 + 128, 500));
    ASSERT_TRUE(moved.CopyTilesAt(*back, 128, 0));
    EXPECT_EQ(block.use_count(), 1 + 3 * count);
    back.reset();
    block.reset();
    ExpectSamePixels(image, copy);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y) != moved.GetPixel(x + 128, y)) FAIL() << x << "," << y;
}

// A damaged stream naming one tile twice within a batch: the later record
// wins.
TEST(TileStreams, TileNamedTwiceTakesTheLaterRecord)
{
    CImageTile8 source;
    EXPECT_TRUE(source.Resize(128, 128));
    std::vector<std::vector<uint8_t>> packed;
    for (uint8_t value : {5, 6}) {
        source.SetPixel(0, 0, value);
        CBitStream out(1024);
        ASSERT_TRUE(WriteTileStream(source, out));
        packed.emplace_back(out.data + 24, out.data + 24 + LoadLe32(out.data + 20));
    }
    TStreamBuilder twice;
    twice.Int(2), twice.Int(128);
    twice.Record(0, 0, 0, packed[0]);
    twice.Record(0, 0, 0, packed[1]);
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(128, 128));
    ASSERT_TRUE(ReadTileStream(image, twice.bytes.data(), twice.bytes.size()));
    EXPECT_EQ(image.GetPixel(0, 0), 6);
}

}  // namespace
}  // namespace vorn
