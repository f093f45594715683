#include "foundation/zlib_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vorn {
namespace {

TEST(ZlibBuffer, RoundTripAndRoom)
{
    std::vector<uint8_t> raw(65536);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i / 300);

    std::vector<uint8_t> packed(raw.size());
    size_t packedLength = 99;
    ASSERT_TRUE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
    ASSERT_GT(packedLength, 0u);
    ASSERT_LT(packedLength, raw.size() / 10);

    std::vector<uint8_t> back(raw.size());
    size_t backLength = 0;
    ASSERT_TRUE(InflateBuffer(packed.data(), packedLength, back.data(), backLength, back.size()));
    EXPECT_EQ(backLength, raw.size());
    EXPECT_EQ(back, raw);

    // Too little room on either side fails with length 0.
    EXPECT_FALSE(InflateBuffer(packed.data(), packedLength, back.data(), backLength, raw.size() - 1));
    EXPECT_EQ(backLength, 0u);
    EXPECT_FALSE(InflateBuffer(packed.data(), packedLength - 1, back.data(), backLength, back.size()));
    EXPECT_EQ(backLength, 0u);

    std::mt19937 rng(5);
    for (auto& b : raw) b = static_cast<uint8_t>(rng());
    EXPECT_FALSE(DeflateBuffer(raw.data(), raw.size(), packed.data(), packed.size(), packedLength));
    EXPECT_EQ(packedLength, 0u);
}

TEST(ZlibBuffer, GarbageIsRefused)
{
    const uint8_t garbage[] = {0x78, 0x9C, 0xFF, 0xFF, 0x00, 0x13};
    uint8_t out[64];
    size_t n = 7;
    EXPECT_FALSE(InflateBuffer(garbage, sizeof garbage, out, n, sizeof out));
    EXPECT_EQ(n, 0u);
}

}  // namespace
}  // namespace vorn
