#include "foundation/fastlz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace vorn {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// Text-like data: a small alphabet with repeats near and far.
Bytes MixedBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t r = rng() % 100;
        if (i > 300 && r < 30) {
            b[i] = b[i - 1 - rng() % 300];
        } else if (r < 50 && i > 0) {
            b[i] = b[i - 1];
        } else {
            b[i] = static_cast<uint8_t>('a' + rng() % 6);
        }
    }
    return b;
}

Bytes Compress(const Bytes& in, int level = 0)
{
    Bytes out(static_cast<size_t>(FastLzBound(static_cast<int32_t>(in.size()))) + 8);
    const int32_t n = static_cast<int32_t>(in.size());
    const int32_t len = level == 1   ? FastLzCompress1(in.data(), n, out.data())
                        : level == 2 ? FastLzCompress2(in.data(), n, out.data())
                                     : FastLzCompress(in.data(), n, out.data());
    EXPECT_LE(len, FastLzBound(n));
    out.resize(static_cast<size_t>(len));
    return out;
}

void ExpectRoundTrip(const Bytes& in, int level)
{
    const Bytes packed = Compress(in, level);
    Bytes back(in.size() + 16, 0xCD);
    const int32_t n = FastLzDecompress(packed.data(), static_cast<int32_t>(packed.size()),
                                       back.data(), static_cast<int32_t>(in.size()));
    ASSERT_EQ(n, static_cast<int32_t>(in.size())) << "size " << in.size() << " level " << level;
    EXPECT_EQ(std::memcmp(back.data(), in.data(), in.size()), 0);
    EXPECT_EQ(back[in.size()], 0xCD);  // nothing written past the capacity
}

TEST(FastLz, TinyBlocksAreOneLiteralRun)
{
    EXPECT_EQ(Compress({}).size(), 0u);
    for (size_t n = 1; n <= 3; ++n) {
        const Bytes in = RandomBytes(n, 1);
        const Bytes packed = Compress(in);
        ASSERT_EQ(packed.size(), n + 1);
        EXPECT_EQ(packed[0], n - 1);
        EXPECT_EQ(std::memcmp(packed.data() + 1, in.data(), n), 0);
    }
}

// A 128 x 128 tile of 32-bit pixels: diagonal pen strokes with soft edges,
// one colour, transparent between them, starting `shift` pixels along.
Bytes StrokeTile(int shift)
{
    Bytes tile(128 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int d = std::abs((x + 2 * y + shift) % 40 - 20);
            const int alpha = std::clamp((7 - d) * 64 + 64, 0, 255);
            const uint32_t pixel = alpha ? static_cast<uint32_t>(alpha) << 24 | 0x203040u : 0;
            std::memcpy(&tile[static_cast<size_t>(y * 128 + x) * 4], &pixel, 4);
        }
    }
    return tile;
}

TEST(FastLz, RoundTripsAtTheBlockEdges)
{
    const size_t sizes[] = {1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 31, 32, 33, 64, 300,
                            2048, 8191, 8192, 8193, 16384, 65535, 65536, 70000};
    for (size_t n : sizes) {
        for (int level : {1, 2}) {
            ExpectRoundTrip(RandomBytes(n, static_cast<uint32_t>(n)), level);
            ExpectRoundTrip(MixedBytes(n, static_cast<uint32_t>(n)), level);
            ExpectRoundTrip(Bytes(n, 0x5A), level);
        }
    }
}

TEST(FastLz, LevelChosenBySize)
{
    EXPECT_LT(Compress(Bytes(65535, 1))[0], 32);
    const Bytes big = Compress(Bytes(65536, 1));
    EXPECT_EQ(big[0] >> 5, 1);

    // One repeated 32-bit value, as a flat 32-bit tile.
    Bytes tile(65536);
    for (size_t i = 0; i < tile.size(); i += 4) {
        const uint8_t px[4] = {0x10, 0x20, 0x30, 0xFF};
        std::memcpy(&tile[i], px, 4);
    }
    const Bytes packed = Compress(tile);
    EXPECT_LT(packed.size(), 1024u);
    ExpectRoundTrip(tile, 0);
}

// Pixel tiles, where every pixel repeats the colour bytes of its neighbours,
// come back whole at both levels. Level 2 packs them in the undo history:
// over every phase of the strokes it packs them more than 45 times smaller
// (a match search sent back to where earlier matches broke off got 40).
TEST(FastLz, PixelTilesRoundTripAndStayCompact)
{
    constexpr int kPeriod = 40;
    size_t packed = 0;
    for (int shift = 0; shift < kPeriod; ++shift) {
        const Bytes tile = StrokeTile(shift);
        if (shift % 10 == 0) ExpectRoundTrip(tile, 1);
        ExpectRoundTrip(tile, 2);
        packed += Compress(tile, 2).size();
    }
    EXPECT_LT(packed * 45, kPeriod * StrokeTile(0).size());
}

TEST(FastLz, LongAndFarMatches)
{
    // A random block repeated at a distance beyond the near range: level 2
    // reaches back with far matches, level 1 cannot.
    Bytes in = RandomBytes(20000, 7);
    in.insert(in.end(), in.begin(), in.end());
    EXPECT_LT(Compress(in, 2).size(), 21000u);
    EXPECT_GT(Compress(in, 1).size(), 40000u);
    ExpectRoundTrip(in, 2);

    // A repeat at a near distance longer than one level-1 instruction holds.
    Bytes near = RandomBytes(1000, 8);
    near.insert(near.end(), near.begin(), near.end());
    EXPECT_LT(Compress(near, 1).size(), 1100u);
    ExpectRoundTrip(near, 1);
}

TEST(FastLz, DecodesPublishedInstructions)
{
    // Level 1: literal "abc", then a 3-byte match 3 back, then a long match
    // (length code 7 plus 2) 1 back, which repeats the last byte.
    const uint8_t block1[] = {0x02, 'a', 'b', 'c', 0x20, 0x02, 0xE0, 0x02, 0x00};
    uint8_t out[32] = {};
    ASSERT_EQ(FastLzDecompress(block1, sizeof block1, out, sizeof out), 3 + 3 + 11);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 17), "abcabc" + std::string(11, 'c'));

    // Level 2: 8192 literal bytes, then a far match (low byte 255 after a
    // high part of 31) of 3 bytes reaching back 8191 + 0 + 1 + 0 bytes.
    std::vector<uint8_t> far;
    for (int run = 0; run < 256; ++run) {
        far.push_back(31);
        for (int i = 0; i < 32; ++i) far.push_back(static_cast<uint8_t>(run * 32 + i));
    }
    far[0] |= 0x20;
    const uint8_t farMatch[] = {0x3F, 0xFF, 0x00, 0x00};
    far.insert(far.end(), farMatch, farMatch + 4);
    std::vector<uint8_t> farOut(8195);
    ASSERT_EQ(FastLzDecompress(far.data(), static_cast<int32_t>(far.size()), farOut.data(), 8195), 8195);
    EXPECT_EQ(farOut[8192], 0);
    EXPECT_EQ(farOut[8194], 2);
    far[far.size() - 1] = 1;  // one byte further: before the output's start
    EXPECT_EQ(FastLzDecompress(far.data(), static_cast<int32_t>(far.size()), farOut.data(), 8195), 0);

    // A long level-2 length continued in bytes of 255.
    std::vector<uint8_t> big(300);
    const uint8_t run2[] = {0x20, 'y', 0xE0, 0xFF, 0x05, 0x00};
    ASSERT_EQ(FastLzDecompress(run2, sizeof run2, big.data(), 300), 1 + 6 + 255 + 5 + 3);
    EXPECT_EQ(big[269], 'y');
}

TEST(FastLz, RejectsWhatDoesNotFit)
{
    const Bytes in = MixedBytes(16384, 3);
    const Bytes packed = Compress(in);
    Bytes out(in.size());
    EXPECT_EQ(FastLzDecompress(packed.data(), static_cast<int32_t>(packed.size()), out.data(),
                               static_cast<int32_t>(in.size() - 1)),
              0);
    Bytes bad = packed;
    bad[0] = 64;
    EXPECT_EQ(FastLzDecompress(bad.data(), static_cast<int32_t>(bad.size()), out.data(), 16384), 0);
    EXPECT_EQ(FastLzDecompress(packed.data(), 0, out.data(), 16384), 0);

    // Random data of a tile's size fits the packer's scratch buffer.
    const Bytes noise = RandomBytes(16384, 4);
    EXPECT_LE(Compress(noise).size(), 131072u);
    ExpectRoundTrip(noise, 0);
}

// Corrupt, truncated and random blocks never make the decoder step outside
// its buffers (the sanitizers watch), and never report more than the room.
TEST(FastLz, SurvivesHostileBlocks)
{
    std::mt19937 rng(12345);
    Bytes out(4096);
    const Bytes sources[] = {MixedBytes(4000, 1), RandomBytes(3000, 2), Bytes(4000, 9),
                             MixedBytes(70000, 3)};
    for (const Bytes& src : sources) {
        const Bytes packed = Compress(src);
        for (int trial = 0; trial < 400; ++trial) {
            Bytes block = packed;
            const int mode = trial % 3;
            if (mode == 0) {
                block.resize(rng() % block.size());  // truncated
            } else if (mode == 1) {
                for (int k = 0; k < 4; ++k) block[rng() % block.size()] = static_cast<uint8_t>(rng());
            } else {
                block = RandomBytes(1 + rng() % 200, rng());
            }
            // Exact-size heap copies let the sanitizers see any overrun.
            std::vector<uint8_t> input(block);
            const int32_t cap = static_cast<int32_t>(rng() % out.size());
            std::vector<uint8_t> output(static_cast<size_t>(cap));
            const int32_t n = FastLzDecompress(input.data(), static_cast<int32_t>(input.size()),
                                               output.data(), cap);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, cap);
        }
    }
}

}  // namespace
}  // namespace vorn
