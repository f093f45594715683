#include "script/slot_memory.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// One 8-bit tile and its object.
constexpr size_t kTile = CImageTile8::kTileBytes + sizeof(CImage8);

// Writes are let through while the tiles they could make fit the cap; what
// they made, and what a smaller size frees, counts from the next request.
TEST(SlotMemoryTest, WritesFitTheCapOverEverySlot)
{
    CImageTile8 a, b;
    ASSERT_TRUE(a.Resize(1024, 128));  // a row of 8 tiles
    ASSERT_TRUE(b.Resize(384, 128));   // 3 tiles
    const size_t empty = CSlotMemory::BytesOf(a) + CSlotMemory::BytesOf(b);
    CSlotMemory memory(empty + 10 * kTile);
    memory.Restart(empty);

    ASSERT_TRUE(memory.MayWrite(a, 0, 0, 1024, 128));
    ASSERT_TRUE(a.Fill(7));
    // Writing a's tiles again makes nothing new; b's three would pass the cap.
    EXPECT_TRUE(memory.MayWrite(a, 1023.5, 127, -5e9, NAN));
    EXPECT_EQ(memory.Held(), empty + 8 * kTile);
    EXPECT_FALSE(memory.MayWrite(b, 0, 0, 384, 128));
    EXPECT_TRUE(memory.MayWrite(b, 0, 0, 256, 1));       // two fit
    EXPECT_TRUE(memory.MayWrite(b, -1e300, 5, 200, 6));  // nothing was written: still two
    EXPECT_FALSE(memory.MayWrite(b, 0, 0, 1e300, 1e300));

    // Giving a a small size frees its tiles.
    ASSERT_TRUE(memory.MayReplace(a, CSlotMemory::EmptyBytes<CImageTile8>(1, 1)));
    ASSERT_TRUE(a.Resize(1, 1));
    EXPECT_TRUE(memory.MayWrite(b, 0, 0, 384, 128));
    EXPECT_EQ(memory.Held(), CSlotMemory::BytesOf(a) + CSlotMemory::BytesOf(b));
    // A size whose grid alone passes the cap is refused.
    EXPECT_FALSE(memory.MayReplace(a, CSlotMemory::EmptyBytes<CImageTile8>(32760, 32760) * 1000));
}

}  // namespace
}  // namespace vorn
