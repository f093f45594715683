/*
 * Checks a growing byte buffer that keeps a zero byte behind its contents, so the same data can be
 * read as bytes or as a C string. The tests follow its size and capacity through appends,
 * alignment and reset, and then through a refused append, whose failure state lasts until the
 * reset.
 */
#include "foundation/string_merge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vorn {
namespace {

TEST(StringMerge, GrowsByDoublingAndKeepsTheTerminator)
{
    CStringMerge m;
    EXPECT_EQ(m.GetSize(), 0);
    EXPECT_EQ(m.GetCapacity(), 16);
    EXPECT_STREQ(m.GetString(), "");

    std::vector<uint8_t> ones(40, 1);
    // The terminator needs room too: 15 bytes fill the capacity of 16 exactly, and one more forces
    // 32. The data is all ones, so a zero found behind it can only be the terminator.
    m.Append(ones.data(), 15);
    EXPECT_EQ(m.GetCapacity(), 16);
    EXPECT_EQ(m.GetBuffer()[15], 0);
    m.Append8(1);
    EXPECT_EQ(m.GetCapacity(), 32);
    EXPECT_EQ(m.GetBuffer()[16], 0);

    CStringMerge big;
    EXPECT_EQ(big.Append(ones.data(), 40), 40u);
    EXPECT_EQ(big.GetCapacity(), 64);
    EXPECT_EQ(big.GetBuffer()[40], 0);
}

TEST(StringMerge, ValuesInLittleEndianAndAlignment)
{
    CStringMerge m;
    m.Append32(1);
    // 258 is 0x0102, stored low byte first as 2, 1.
    m.Append16(258);
    m.Append8(7);
    const uint8_t expect[] = {1, 0, 0, 0, 2, 1, 7};
    ASSERT_EQ(m.GetSize(), 7);
    EXPECT_EQ(std::memcmp(m.GetBuffer(), expect, 7), 0);

    m.Align(3);
    m.Align(8);
    EXPECT_EQ(m.GetSize(), 7);  // only 2 and 4 align
    m.Align(4);
    EXPECT_EQ(m.GetSize(), 8);
    EXPECT_EQ(m.GetBuffer()[7], 0);
    m.Align(4);
    EXPECT_EQ(m.GetSize(), 8);
    m.Append8(9);
    m.Align(2);
    EXPECT_EQ(m.GetSize(), 10);
}

TEST(StringMerge, ResetAndStrings)
{
    CStringMerge m;
    m.AppendString("abc");
    m.AppendString("def");
    EXPECT_STREQ(m.GetString(), "abcdef");
    for (int i = 0; i < 100; ++i) m.AppendString("xyz");
    EXPECT_EQ(m.GetSize(), 306);
    m.Reset();
    EXPECT_EQ(m.GetSize(), 0);
    EXPECT_EQ(m.GetCapacity(), 16);
    EXPECT_STREQ(m.GetString(), "");
}

TEST(StringMerge, RefusesWhatCannotFitAndKeepsAPrefix)
{
    CStringMerge m;
    m.AppendString("ab");
    const char x = 'x';
    EXPECT_EQ(m.Append(&x, UINT32_MAX), 0u);  // past 2 GiB: refused before reading
    EXPECT_TRUE(m.Failed());
    // This single byte would fit; it is refused only because the earlier failure sticks.
    EXPECT_EQ(m.Append(&x, 1), 0u);  // later appends are refused too
    EXPECT_STREQ(m.GetString(), "ab");
    EXPECT_EQ(m.GetSize(), 2);
    m.Reset();
    EXPECT_FALSE(m.Failed());
    EXPECT_EQ(m.Append(&x, 1), 1u);
}

}  // namespace
}  // namespace vorn
