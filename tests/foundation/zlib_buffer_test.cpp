/*
 * Exercises DeflateBuffer and InflateBuffer on memory buffers, first against each other and then
 * against plain zlib in both directions. Both helpers are told the room of the output and report
 * the bytes written through a reference, so a test sizes a vector, makes the call and compares by
 * that length. The refusal checks expect false together with a length of 0. Random input comes
 * from generators with fixed seeds, so a failure repeats on the next run.
 */
#include "foundation/zlib_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <zlib.h>

namespace vorn {
namespace {

TEST(ZlibBuffer, RoundTripAndRoom)
{
    std::vector<uint8_t> raw(65536);
    // Runs of 300 equal bytes with values 0 to 218, since 65535 / 300 is 218, pack far below a
    // tenth of their size.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i / 300);

    std::vector<uint8_t> packed(raw.size());
    size_t packedLength = 99;
    ASSERT_TRUE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
    ASSERT_GT(packedLength, 0u);
    ASSERT_LT(packedLength, raw.size() / 10);

    std::vector<uint8_t> back(raw.size());
    size_t backLength = 0;
    // InflateBuffer takes the written length before the room, the other way round from
    // DeflateBuffer.
    ASSERT_TRUE(InflateBuffer(packed.data(), packedLength, back.data(), backLength, back.size()));
    EXPECT_EQ(backLength, raw.size());
    EXPECT_EQ(back, raw);

    // Too little room on either side fails with length 0.
    EXPECT_FALSE(InflateBuffer(packed.data(), packedLength, back.data(), backLength, raw.size() - 1));
    EXPECT_EQ(backLength, 0u);
    // One byte short cuts into the checksum that ends a zlib stream: the data may all decode, yet
    // the stream is incomplete and has to be refused.
    EXPECT_FALSE(InflateBuffer(packed.data(), packedLength - 1, back.data(), backLength, back.size()));
    EXPECT_EQ(backLength, 0u);

    std::mt19937 rng(5);
    // Random bytes do not shrink, and the zlib header and checksum come on top, so the stream
    // needs more than the 65536 bytes of room.
    for (auto& b : raw) b = static_cast<uint8_t>(rng());
    EXPECT_FALSE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
    EXPECT_EQ(packedLength, 0u);
}

// Streams go both ways between these helpers and plain zlib: files written
// here open in older readers, and files zlib wrote at any level open here.
TEST(ZlibBuffer, StreamsAreInterchangeableWithZlib)
{
    std::mt19937 rng(9);
    std::vector<std::vector<uint8_t>> sources = {{}, {42}, std::vector<uint8_t>(65536, 0), {}, {}};
    // Blocks of 128 bytes repeat every 384: zeros, then 0 to 127, then the even values 0 to 254.
    for (int i = 0; i < 65536; ++i) sources[3].push_back(static_cast<uint8_t>((i % 128) * (i / 128 % 3)));
    for (int i = 0; i < 70000; ++i) sources[4].push_back(static_cast<uint8_t>(rng() & 0x0F));
    for (const std::vector<uint8_t>& raw : sources) {
        std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
        size_t packedLength = 0;
        ASSERT_TRUE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
        // The spare byte lets output that is too long show as a wrong length, and gives uncompress
        // a real buffer when raw is empty.
        std::vector<uint8_t> back(raw.size() + 1);
        uLongf backLength = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(back.data(), &backLength, packed.data(), static_cast<uLong>(packedLength)), Z_OK);
        back.resize(backLength);
        EXPECT_EQ(back, raw) << raw.size();

        for (int level : {1, Z_DEFAULT_COMPRESSION, 9}) {
            uLongf zlibLength = static_cast<uLongf>(packed.size());
            ASSERT_EQ(compress2(packed.data(), &zlibLength, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
            std::vector<uint8_t> unpacked(raw.size());
            // Starts at 1 so that the empty source passes only if the call itself stores 0.
            size_t unpackedLength = 1;
            ASSERT_TRUE(InflateBuffer(packed.data(), zlibLength, unpacked.data(), unpackedLength, unpacked.size()));
            EXPECT_EQ(unpackedLength, raw.size());
            EXPECT_EQ(unpacked, raw) << raw.size() << " level " << level;
        }
    }
}

// Data of every size, random (which does not compress) and flat, packs in
// the room the bound names and in zlib's own bound, and plain zlib unpacks
// it: 37 or 3000 random bytes used to be refused where zlib fits a stored
// stream.
TEST(ZlibBuffer, AnyDataPacksWithinTheBound)
{
    std::mt19937 rng(47);
    // A stored deflate block holds at most 65535 bytes, so random data of 65536 or 65537 bytes no
    // longer fits in a single one.
    for (size_t size : {size_t{0}, size_t{1}, size_t{37}, size_t{3000}, size_t{65535}, size_t{65536}, size_t{65537},
                        size_t{200000}, size_t{3} << 20}) {
        for (bool random : {true, false}) {
            SCOPED_TRACE(std::to_string(size) + (random ? " random" : " flat"));
            std::vector<uint8_t> raw(size, 0x5A);
            if (random)
                for (auto& b : raw) b = static_cast<uint8_t>(rng());
            for (size_t room : {DeflateBufferBound(size), size_t{compressBound(static_cast<uLong>(size))}}) {
                std::vector<uint8_t> packed(room);
                size_t packedLength = 0;
                ASSERT_TRUE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
                std::vector<uint8_t> back(size + 1);
                uLongf backLength = static_cast<uLongf>(back.size());
                ASSERT_EQ(uncompress(back.data(), &backLength, packed.data(), static_cast<uLong>(packedLength)), Z_OK);
                back.resize(backLength);
                EXPECT_TRUE(back == raw);
            }
        }
    }
}

TEST(ZlibBuffer, GarbageIsRefused)
{
    const uint8_t garbage[] = {0x78, 0x9C, 0xFF, 0xFF, 0x00, 0x13};
    uint8_t out[64];
    // Not zero beforehand, so the 0 below must come from the refusing call.
    size_t n = 7;
    EXPECT_FALSE(InflateBuffer(garbage, sizeof garbage, out, n, sizeof out));
    EXPECT_EQ(n, 0u);
}

}  // namespace
}  // namespace vorn
