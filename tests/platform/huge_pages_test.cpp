/*
 * Checks the rounding and mapping of memory in whole huge pages, then the clipboard byte block at
 * sizes just below and just above such pages, where growing, copying and shrinking must carry the
 * bytes along.
 */
#include "platform/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/clipboard.h"

namespace vorn {
namespace {

TEST(HugePages, RunsAreAlignedWritableAndRoundedToWholePages)
{
    // SIZE_MAX cannot be rounded up without overflowing size_t, so the expected answer is 0 and
    // not a small wrapped size.
    const struct {
        size_t bytes, rounded;
    } cases[] = {
        {1, kHugePageBytes}, {kHugePageBytes, kHugePageBytes}, {kHugePageBytes + 1, 2 * kHugePageBytes}, {SIZE_MAX, 0}};
    for (const auto& c : cases) EXPECT_EQ(RoundToHugePages(c.bytes), c.rounded) << c.bytes;

    EXPECT_EQ(MapHugePages(0), nullptr);
    const size_t bytes = 3 * kHugePageBytes;
    auto* run = static_cast<uint8_t*>(MapHugePages(bytes));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(run) % kHugePageBytes, 0u);
    std::memset(run, 0x5A, bytes);
    EXPECT_EQ(run[0], 0x5A);
    EXPECT_EQ(run[bytes - 1], 0x5A);
    UnmapHugePages(run, bytes);
}

// A block of several huge pages keeps its bytes when it grows and shrinks.
TEST(HugePages, LargeClipboardBlocksKeepTheirBytesAsTheyGrow)
{
    TClipBytes block(kHugePageBytes - 8);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31);
    block.resize(2 * kHugePageBytes + 5);
    block.back() = 9;
    TClipBytes copy = block;
    block.resize(100);
    block.shrink_to_fit();
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(block[i], static_cast<uint8_t>(i * 31)) << i;
    // 4093 is odd, so the samples fall on shifting places of the pattern, which repeats every 256
    // bytes, while the loop stays short.
    for (size_t i = 0; i < kHugePageBytes - 8; i += 4093) ASSERT_EQ(copy[i], static_cast<uint8_t>(i * 31)) << i;
    EXPECT_EQ(copy.back(), 9);
}

}  // namespace
}  // namespace vorn
