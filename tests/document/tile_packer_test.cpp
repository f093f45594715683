#include "document/tile_packer.h"

#include <gtest/gtest.h>

#include "platform/parallel_jobs.h"
#include "support/failing_allocation.h"
#include "support/packed_tiles.h"

#include <cstring>
#include <random>
#include <vector>

namespace vorn {
namespace {

// The entries of a packed stream: column, row and tag of each.
struct Entry {
    int32_t column, row, tag;
};

template <class TTiled>
std::vector<Entry> Entries(const CTilePacker<TTiled>& packer)
{
    CBitStream& s = *packer.stream;
    s.Rewind();
    std::vector<Entry> out;
    const int32_t count = s.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        Entry e{s.ReadInt32(), s.ReadInt32(), s.ReadInt32()};
        out.push_back(e);
        if (e.tag == 255) {
            s.SkipBytes(TTiled::kBits == 32 ? 4 : 1);
        } else if (e.tag != 128) {
            s.SkipBytes(s.ReadInt32());
        }
        s.AlignRead(4);
    }
    return out;
}

template <class TTiled>
bool SameTiles(const TTiled& a, const TTiled& b)
{
    for (int32_t i = 0; i < a.tileCount; ++i) {
        if (!a.tiles[i] != !b.tiles[i]) return false;
        if (a.tiles[i] &&
            std::memcmp(TTiled::TileRow(a.tiles[i].get(), 0), TTiled::TileRow(b.tiles[i].get(), 0), TTiled::kTileBytes) != 0)
            return false;
    }
    return true;
}

TEST(TilePacker, EntriesOfARectangle)
{
    CImageTile32 img;
    EXPECT_TRUE(img.Resize(500, 300));
    CTilePacker32 packer(kPackFastLz);
    packer.Pack(img, NRECT(10, 10, 5, 5));
    auto e = Entries(packer);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].column, 0);
    EXPECT_EQ(e[0].tag, 128);

    packer.Pack(img, NRECT(127, 0, 2, 1));
    e = Entries(packer);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].column, 1);

    // Empty: 4 + 12 n bytes; capacity in whole 1024-byte blocks.
    packer.Pack(img, NRECT(-5, 0, 300, 300));
    e = Entries(packer);
    ASSERT_EQ(e.size(), 4u * 3u);
    EXPECT_EQ(e[0].column, -1);
    EXPECT_EQ(packer.stream->bytePos, 4 + 12 * 12);
    EXPECT_EQ(packer.MemorySize(), 1024);

    CImageTile32 full;
    EXPECT_TRUE(full.Resize(128 * 85, 128));
    CTilePacker32 wide(kPackFastLz);
    wide.Pack(full, NRECT(0, 0, full.width, 128));  // 4 + 12 x 85 = 1024 bytes
    EXPECT_EQ(wide.MemorySize(), 2048);

    // Unpacking absent entries deletes the tiles there (columns 0 .. 2);
    // column -1 is ignored.
    img.Fill(0xFF00FF00u);
    EXPECT_TRUE(packer.Unpack(img));
    EXPECT_EQ(img.CountTiles(), 3);
    EXPECT_NE(img.PeekTile(3, 2), nullptr);
}

TEST(TilePacker, UniformTiles)
{
    CImageTile32 c32;
    EXPECT_TRUE(c32.Resize(256, 128));
    c32.GetTile(0, 0);  // allocated, transparent
    CTilePacker32 p32(kPackFastLz);
    p32.Pack(c32, NRECT(0, 0, 256, 128));
    auto e = Entries(p32);
    EXPECT_EQ(e[0].tag, 255);
    EXPECT_EQ(e[1].tag, 128);
    CImageTile32 back32;
    EXPECT_TRUE(back32.Resize(256, 128));
    p32.Unpack(back32);
    EXPECT_EQ(back32.CountTiles(), 1);  // restored as an allocated zero tile

    CImageTile1 c1;
    EXPECT_TRUE(c1.Resize(256, 128));
    c1.GetTile(0, 0)->Fill(1);
    for (int x = 0; x < 128; x += 2) c1.SetPixel(128 + x, 5, 1);  // alternating bits
    CTilePacker1 p1(kPackFastLz);
    p1.Pack(c1, NRECT(0, 0, 256, 128));
    e = Entries(p1);
    EXPECT_EQ(e[0].tag, 255);
    EXPECT_EQ(e[1].tag, kPackFastLz);
    EXPECT_EQ(p1.stream->data[16], 1);  // the value after count, column, row, tag
    CImageTile1 back1;
    EXPECT_TRUE(back1.Resize(256, 128));
    p1.Unpack(back1);
    EXPECT_EQ(CImageTile1::TileRow(back1.PeekTile(0, 0), 127)[15], 0xFF);
    EXPECT_TRUE(SameTiles(c1, back1));
}

// Every method restores every depth; a tile that does not compress is
// stored raw instead of being lost.
TEST(TilePacker, RoundTripsEveryMethod)
{
    std::mt19937 rng(11);
    CImageTile32 c32;
    EXPECT_TRUE(c32.Resize(400, 300));
    for (int i = 0; i < 500; ++i) c32.SetPixel(rng() % 200, rng() % 300, 0xFF000000u | (rng() & 0xFF));
    for (int y = 0; y < 128; ++y) {
        for (int x = 256; x < 384; ++x) c32.SetPixel(x, y, rng());  // noise
    }
    CImageTile8 c8;
    EXPECT_TRUE(c8.Resize(400, 300));
    for (int i = 0; i < 500; ++i) c8.SetPixel(rng() % 400, rng() % 300, static_cast<uint8_t>(rng()));
    for (int32_t method : {kPackStored, kPackZlib, kPackFastLz}) {
        CTilePacker32 p32(method);
        p32.Pack(c32, NRECT(0, 0, 400, 300));
        for (const Entry& e : Entries(p32)) {
            if (e.column == 2 && e.row == 0) {
                EXPECT_EQ(e.tag, kPackStored) << method;
            }
        }
        CImageTile32 back32;
        EXPECT_TRUE(back32.Resize(400, 300));
        back32.SetPixel(399, 299, 5);
        EXPECT_TRUE(p32.Unpack(back32));
        EXPECT_TRUE(p32.Unpack(back32));  // twice is the same as once
        EXPECT_TRUE(SameTiles(c32, back32)) << method;

        CTilePacker8 p8(method);
        p8.Pack(c8, NRECT(0, 0, 400, 300));
        CImageTile8 back8;
        EXPECT_TRUE(back8.Resize(400, 300));
        EXPECT_TRUE(p8.Unpack(back8));
        EXPECT_TRUE(SameTiles(c8, back8)) << method;
    }

    // A grid that has shrunk since packing ends the unpacking.
    CTilePacker8 p8(kPackFastLz);
    p8.Pack(c8, NRECT(0, 0, 400, 300));
    CImageTile8 small;
    EXPECT_TRUE(small.Resize(128, 128));
    EXPECT_FALSE(p8.Unpack(small));
}

// An image of 1000 x 700 with absent, uniform, sparse and noise tiles.
template <class TTiled>
void PaintMixedTiles(TTiled& image)
{
    using TPixel = typename TTiled::TStored;
    constexpr uint32_t kMask = TTiled::kBits == 32 ? 0xFFFFFFFFu : TTiled::kBits == 8 ? 0xFFu : 1u;
    std::mt19937 rng(5);
    ASSERT_TRUE(image.Resize(1000, 700));
    image.GetTile(1, 0)->Fill(static_cast<TPixel>(0x80102031u & kMask));
    for (int i = 0; i < 3000; ++i)
        image.SetPixel(300 + rng() % 700, rng() % 700, static_cast<TPixel>((0xFF000001u | (rng() & 0xFFFF)) & kMask));
    for (int y = 300; y < 428; ++y)
        for (int x = 512; x < 640; ++x) image.SetPixel(x, y, static_cast<TPixel>(rng() & kMask));
}

// Packs `rect` with one thread and with every thread, expects the same
// stream bytes, and unpacks them over a scrambled image: every tile under
// the rectangle comes back, absent ones absent, and the rest stays.
template <class TTiled>
void ExpectThreadedPackRestores(int32_t method, const NRECT& rect)
{
    TTiled image;
    PaintMixedTiles(image);
    std::vector<std::vector<uint8_t>> streams;
    CTilePacker<TTiled> packer(method);
    for (int32_t limit : {1, 0}) {
        SetParallelThreadLimit(limit);
        ASSERT_TRUE(packer.Pack(image, rect));
        streams.emplace_back(packer.stream->data, packer.stream->data + packer.stream->capacity);
    }
    SetParallelThreadLimit(0);
    EXPECT_EQ(streams[0], streams[1]);

    TTiled target;
    ASSERT_TRUE(target.Resize(1000, 700));
    target.Fill(1);
    ASSERT_TRUE(packer.Unpack(target));
    NRECT tiles = rect;
    tiles.AlignToGrid(kTileSide);
    tiles.Divide(kTileSide);
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const bool under = column >= tiles.x && column < tiles.x + tiles.width && row >= tiles.y &&
                               row < tiles.y + tiles.height;
            const auto* want = under ? image.PeekTile(column, row) : nullptr;
            const auto* got = target.PeekTile(column, row);
            ASSERT_EQ(got != nullptr, !under || want) << column << ", " << row;
            if (want)
                EXPECT_EQ(std::memcmp(TTiled::TileRow(want, 0), TTiled::TileRow(got, 0), TTiled::kTileBytes), 0)
                    << column << ", " << row;
        }
    }
}

// A tile the image keeps packed (an opened page) is recorded with its pixels;
// without memory to inflate it the pack fails rather than record the tile as
// absent, which writing back would delete.
TEST(TilePacker, ATileKeptPackedIsRecordedOrThePackFails)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 200));
    img.SetPixel(130, 5, 0xFF336699);
    KeepTilesPacked(img);
    CTilePacker32 packer(kPackFastLz);
    {
        // Room for the stream, none for a tile's pixels.
        CFailingAllocation fail(0, CImageTile32::kTileBytes);
        EXPECT_FALSE(packer.Pack(img, NRECT(0, 0, 300, 200)));
    }
    EXPECT_FALSE(packer.packed);
    ASSERT_TRUE(packer.Pack(img, NRECT(0, 0, 300, 200)));
    CImageTile32 back;
    ASSERT_TRUE(back.Resize(300, 200));
    ASSERT_TRUE(packer.Unpack(back));
    EXPECT_EQ(back.GetPixel(130, 5), 0xFF336699u);
}

// Tiles are packed and written on the worker threads; the stream is byte
// for byte the one a single thread writes, for every depth and method, over
// areas inside, across and beyond the grid.
TEST(TilePacker, ThreadedPackWritesTheBytesOfOneThread)
{
    const NRECT areas[] = {{0, 0, 1000, 700}, {130, 250, 600, 1}, {-200, -90, 700, 500}, {900, 600, 400, 400}};
    for (int32_t method : {kPackStored, kPackZlib, kPackFastLz}) {
        for (const NRECT& area : areas) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", area " << area.x << ", " << area.y);
            ExpectThreadedPackRestores<CImageTile32>(method, area);
            ExpectThreadedPackRestores<CImageTile8>(method, area);
            ExpectThreadedPackRestores<CImageTile1>(method, area);
        }
    }
}

// Random, truncated and damaged streams never make the unpacker step outside
// a buffer (the sanitizers watch); it stops at the first bad entry.
TEST(TilePacker, SurvivesDamagedStreams)
{
    std::mt19937 rng(77);
    CImageTile8 src;
    EXPECT_TRUE(src.Resize(300, 300));
    for (int i = 0; i < 3000; ++i) src.SetPixel(rng() % 300, rng() % 300, static_cast<uint8_t>(rng() % 4));
    src.GetTile(2, 2)->Fill(3);
    CTilePacker8 good(kPackFastLz);
    good.Pack(src, NRECT(0, 0, 300, 300));
    const std::vector<uint8_t> packed(good.stream->data, good.stream->data + good.stream->capacity);

    for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint8_t> bytes = packed;
        if (trial % 3 == 0) {
            for (int k = 0; k < 6; ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        } else if (trial % 3 == 1) {
            bytes.resize(rng() % bytes.size() + 1);
        } else {
            bytes.resize(1 + rng() % 3000);
            for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 7 == 0 ? rng() : rng() % 3);
        }
        CTilePacker8 damaged(kPackFastLz);
        damaged.stream->WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        damaged.packed = true;
        CImageTile8 target;
        EXPECT_TRUE(target.Resize(300, 300));
        damaged.Unpack(target);
        ASSERT_LE(target.CountTiles(), target.tileCount);
    }
}

}  // namespace
}  // namespace vorn
