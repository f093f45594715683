/*
 * Checks a memory stream addressed by bit, whose position is the pair bytePos and bitPos, shared
 * by reading and writing. The tests write values, move the position back with Rewind, a skip or a
 * direct assignment, and read again. The buffer appears with the first write and grows in whole
 * blocks of the size given to the constructor. A read that would pass the capacity fails and
 * leaves the position where it was.
 */
#include "foundation/bit_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vorn {
namespace {

// On the heap or in pixel memory (moved to a larger buffer as it grows),
// keeping what was written.
TEST(BitStream, GrowsInBlocks)
{
    for (const TStreamMemory memory : {TStreamMemory::kHeap, TStreamMemory::kPixel}) {
        CBitStream s(1024, memory);
        EXPECT_EQ(s.capacity, 0);
        EXPECT_EQ(s.data, nullptr);
        EXPECT_EQ(s.ReadInt32(), 0);
        EXPECT_TRUE(s.WriteInt32(42));
        EXPECT_EQ(s.capacity, 1024);
        EXPECT_EQ(s.bytePos, 4);

        // 3000 bytes at position 1000 grow by (3000 / 1024 + 1) blocks.
        std::vector<uint8_t> big(3000, 7);
        s.bytePos = 1000;
        EXPECT_TRUE(s.WriteBytes(big.data(), 3000));
        EXPECT_EQ(s.capacity, 4096);
        // An empty write succeeds without moving, whereas the next test expects an empty read to
        // be refused.
        EXPECT_TRUE(s.WriteBytes(big.data(), 0));
        EXPECT_EQ(s.bytePos, 4000);
        s.Rewind();
        EXPECT_EQ(s.ReadInt32(), 42);
        EXPECT_EQ(s.data[3999], 7);

        // Clear drops the buffer but keeps the block size, so the next write allocates 1024 bytes
        // again.
        s.Clear();
        EXPECT_EQ(s.data, nullptr);
        EXPECT_TRUE(s.WriteInt32(1));
        EXPECT_EQ(s.capacity, 1024);
    }
}

TEST(BitStream, RecordsRoundTripWithAlignment)
{
    CBitStream s(1024);
    const uint8_t raw[5] = {1, 2, 3, 4, 5};
    s.WriteInt32(7);
    s.WriteInt32(-9);
    s.WriteBytes(raw, 5);
    // 4 + 4 + 5 = 13 bytes are written, so three zero bytes bring the position to 16. Passing true
    // pads with 0xFF instead.
    EXPECT_TRUE(s.AlignWrite4(false));
    EXPECT_EQ(s.bytePos, 16);
    EXPECT_EQ(s.data[13] | s.data[14] | s.data[15], 0);
    EXPECT_TRUE(s.AlignWrite4(true));  // already aligned: nothing
    EXPECT_EQ(s.bytePos, 16);
    s.WriteBytes(raw, 1);
    s.AlignWrite4(true);
    EXPECT_EQ(s.data[17], 0xFF);
    EXPECT_EQ(s.data[19], 0xFF);

    s.Rewind();
    EXPECT_EQ(s.capacity, 1024);
    EXPECT_EQ(s.ReadInt32(), 7);
    EXPECT_EQ(s.ReadInt32(), -9);
    uint8_t back[5] = {};
    EXPECT_TRUE(s.ReadBytes(back, 5));
    EXPECT_EQ(std::memcmp(back, raw, 5), 0);
    EXPECT_EQ(s.bytePos, 13);
    EXPECT_TRUE(s.AlignRead(4));
    EXPECT_EQ(s.bytePos, 16);
    EXPECT_TRUE(s.AlignRead(4));
    EXPECT_EQ(s.bytePos, 16);
    EXPECT_FALSE(s.ReadBytes(back, 0));

    // Skipping back past the start stops at 0 and still succeeds.
    EXPECT_TRUE(s.SkipBytes(-100));
    EXPECT_EQ(s.bytePos, 0);
    EXPECT_EQ(s.bitPos, 0);
}

TEST(BitStream, ReadsStopAtCapacity)
{
    CBitStream s(8);
    s.WriteInt32(1);
    s.WriteInt32(2);
    EXPECT_EQ(s.capacity, 8);
    uint8_t buf[8];
    EXPECT_EQ(s.ReadInt32(), 0);  // at the end
    EXPECT_EQ(s.bytePos, 8);
    // 5 + 4 = 9 passes the capacity of 8, so nothing is consumed, not even the three bytes that
    // remain.
    s.bytePos = 5;
    EXPECT_FALSE(s.ReadBytes(buf, 4));
    EXPECT_EQ(s.bytePos, 5);
    s.bytePos = 4;
    s.bitPos = 3;
    EXPECT_FALSE(s.ReadBits(buf, 32));  // needs 5 bytes, 4 left
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.bytePos, 4);
}

TEST(BitStream, BitModeValues)
{
    CBitStream s(1024);
    s.WriteInt32(0);
    s.Rewind();
    ASSERT_TRUE(s.WriteBitsValue(0x5, 3));
    EXPECT_EQ(s.bitPos, 3);
    ASSERT_TRUE(s.WriteInt32(static_cast<int32_t>(0x89ABCDEFu)));
    // 3 + 32 = 35 bits, which is byte 4, bit 3.
    EXPECT_EQ(s.bytePos, 4);
    EXPECT_EQ(s.bitPos, 3);
    // The value starts at bit 3 of byte 0, least significant bit first.
    EXPECT_EQ(s.data[0], static_cast<uint8_t>(0x5 | (0xEF << 3)));
    ASSERT_TRUE(s.PadToByte(true));
    EXPECT_EQ(s.bytePos, 5);
    EXPECT_EQ(s.data[4] >> 3, 0x1F);

    // 37 bits back from bit 40 is bit 3, where the value starts.
    EXPECT_TRUE(s.SkipBits(-(5 * 8 - 3)));
    EXPECT_EQ(s.bytePos, 0);
    EXPECT_EQ(s.bitPos, 3);
    EXPECT_EQ(static_cast<uint32_t>(s.ReadInt32()), 0x89ABCDEFu);

    s.Rewind();
    s.SkipBits(3);
    uint8_t bytes[4] = {};
    EXPECT_TRUE(s.ReadBytes(bytes, 4));
    EXPECT_EQ(s.bytePos, 4);
    EXPECT_EQ(s.bitPos, 3);
    EXPECT_EQ(bytes[0], 0xEF);
    // Byte 4 is partly used, so the next multiple of four is 8.
    EXPECT_TRUE(s.AlignRead(4));
    EXPECT_EQ(s.bytePos, 8);
    EXPECT_EQ(s.bitPos, 0);
}

}  // namespace
}  // namespace vorn
