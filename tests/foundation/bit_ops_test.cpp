/*
 * Checks the bit tables, the span operations on packed bits and the 1-bit row functions built for
 * fills and blits. Pixel 0 is the lowest bit of byte 0, so the expected bytes read from right to
 * left. The span functions are compared with a slow model that handles one bit at a time, while
 * the row functions are compared with bytes worked out by hand. Bits outside a span must survive
 * in both.
 */
#include "foundation/bit_ops.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/row_ops1.h"

namespace vorn {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(BitTables, Entries)
{
    const TBitTables& t = GetBitTables();
    for (int n = 0; n <= 8; ++n) EXPECT_EQ(t.LowMask(n), (1u << n) - 1) << n;
    // The high mask drops the low n bits, so 3 gives 0xF8. The inclusive mask keeps bits 0 to n,
    // so 7 gives the full byte.
    EXPECT_EQ(t.highMask[3], 248u);
    EXPECT_EQ(t.inclusiveMask[7], 255u);
    EXPECT_EQ(t.byteBitCount[0xB4], 4u);
    EXPECT_EQ(t.nibbleBitCount[15], 4u);
    EXPECT_EQ(t.bitPairCount[3], 2u);
}

TEST(BitOps, ReverseBits)
{
    uint8_t b = 0x01;
    ReverseBits8(b);
    EXPECT_EQ(b, 0x80);
    b = 0xB4;
    ReverseBits8(b);
    // 10110100 reversed is 00101101.
    EXPECT_EQ(b, 0x2D);
    for (int v = 0; v < 256; ++v) {
        uint8_t x = static_cast<uint8_t>(v);
        ReverseBits8(x);
        ReverseBits8(x);
        EXPECT_EQ(x, v);
    }
}

// The model for one bit, with d the destination and s the source. An op outside the five cases
// keeps the destination, and the loop below tries six values, so at least one of them gets here.
bool ApplyOne(bool d, bool s, int op)
{
    switch (op) {
    case kBitCopy: return s;
    case kBitAnd: return d && s;
    case kBitOr: return d || s;
    case kBitAndNot: return d && !s;
    case kBitXor: return d != s;
    default: return d;
    }
}

// Every offset pair, every op and counts across several bytes, against a
// bit-by-bit walk; the bytes around the span must not change.
TEST(BitOps, SpansMatchABitByBitWalk)
{
    std::mt19937 rng(3);
    for (int op = 0; op <= 5; ++op)
        for (int sb = 0; sb < 8; ++sb)
            for (int db = 0; db < 8; ++db)
                for (int count = 0; count <= 26; ++count) {
                    // The longest span ends at bit 7 + 26 = 33, inside the fifth byte, so the
                    // destination has spare bytes in which a write past the end would show.
                    Bytes src(6), dst(7);
                    for (auto& v : src) v = static_cast<uint8_t>(rng());
                    for (auto& v : dst) v = static_cast<uint8_t>(rng());
                    Bytes want = dst, got = dst;
                    for (int i = 0; i < count; ++i)
                        SetBit(want.data(), db + i, ApplyOne(TestBit(dst.data(), db + i), TestBit(src.data(), sb + i), op));
                    BitSpanOp(src.data(), sb, count, got.data(), db, op);
                    ASSERT_EQ(got, want) << "op " << op << " src bit " << sb << " dst bit " << db << " count " << count;

                    if (sb != 0) continue;  // fills take no source offset
                    // Odd counts fill with 1 and even counts with 0, so each op meets both values.
                    const int value = count & 1;
                    want = dst;
                    got = dst;
                    for (int i = 0; i < count; ++i)
                        SetBit(want.data(), db + i, ApplyOne(TestBit(dst.data(), db + i), value, op));
                    FillBitSpan(got.data(), db, count, value, op);
                    ASSERT_EQ(got, want) << "fill op " << op << " bit " << db << " count " << count;
                }
}

TEST(BitOps, AndNotFillClearsOnlyWithValueOne)
{
    Bytes row = {0xFF, 0xFF};
    FillBitSpan(row.data(), 2, 10, 1, kBitAndNot);
    // Bits 2 to 11 are cleared: bits 0 and 1 of the first byte stay, and the second loses its low
    // four.
    EXPECT_EQ(row, (Bytes{0x03, 0xF0}));
    FillBitSpan(row.data(), 0, 16, 0, kBitAndNot);
    EXPECT_EQ(row, (Bytes{0x03, 0xF0}));
}

TEST(RowOps1, FillModes)
{
    TSpanOp fill;
    fill.value = 1;
    Bytes row = {0x0F, 0x00};
    fill.mode = kFillXor;
    FillRow1(&fill, row.data(), 2, 4);
    // Pixels 2 to 5 are the mask 0x3C, and 0x0F ^ 0x3C is 0x33.
    EXPECT_EQ(row, (Bytes{0x33, 0x00}));
    fill.mode = kFillAnd;
    FillRow1(&fill, row.data(), 0, 16);
    EXPECT_EQ(row, (Bytes{0x33, 0x00}));
    fill.mode = kFillPaint;
    FillRow1(&fill, row.data(), 8, 1);  // a 9-pixel row: pixel 8 is bit 0 of byte 1
    EXPECT_EQ(row, (Bytes{0x33, 0x01}));
    fill.mode = kFillMix;
    FillRow1(&fill, row.data(), 0, 16);
    EXPECT_EQ(row, (Bytes{0x33, 0x01}));

    fill.mode = kFillSet;
    row = {0, 0};
    // The ends may come in falling order. From 2.7 to 5.2 covers pixels 2, 3 and 4: the pixel of
    // the lower end is in, that of the upper end is not.
    FillRow1Between(&fill, row.data(), 16, 5.2, 2.7);
    EXPECT_EQ(row, (Bytes{0x1C, 0x00}));
    row = {0, 0};
    // Ends beyond the row are held to its 10 pixels, so the six spare bits of the second byte stay
    // clear.
    FillRow1Between(&fill, row.data(), 10, -3.5, 40.0);
    EXPECT_EQ(row, (Bytes{0xFF, 0x03}));
}

TEST(RowOps1, BlitsAndConversions)
{
    TBltDesc8 desc;
    desc.mode = kBlitSubtract;
    Bytes src = {0xF0}, dst = {0xFF};
    BlendRow1(&desc, src.data(), 0, dst.data(), 0, 8);
    EXPECT_EQ(dst, (Bytes{0x0F}));
    desc.mode = kBlitMix;  // not a bit mode
    BlendRow1(&desc, src.data(), 0, dst.data(), 0, 8);
    EXPECT_EQ(dst, (Bytes{0x0F}));

    // Values of 128 or more are at 2, 3 and 4, which is the ink mask 0x1C.
    const Bytes values = {0, 127, 128, 255, 200, 1};
    struct Case { int mode; uint8_t before, after; } cases[] = {
        {kBlitCopy, 0xC3, 0xDC},       // ink exactly at 128 or more
        {kBlitOr, 0x03, 0x1F},
        {kBlitSubtract, 0xFF, 0xE3},
        {kBlitIntersect, 0xFF, 0xDC},  // cleared where below 128
        {kBlitMix, 0x5A, 0x5A},
    };
    for (auto& k : cases) {
        desc.mode = static_cast<uint8_t>(k.mode);
        Bytes row = {k.before};
        ConvertRow8To1(&desc, values.data(), 0, row.data(), 0, 6);
        // Six pixels are converted, so the top two bits of the byte have to keep their old state.
        EXPECT_EQ(row[0] & 0x3F, k.after & 0x3F) << k.mode;
        EXPECT_EQ(row[0] & 0xC0, k.before & 0xC0) << k.mode;
    }

    // Pixel 3 has ink but a mask of 127, just under the threshold, so it drops out and 0x1C
    // becomes 0x14.
    const Bytes mask = {255, 255, 255, 127, 200, 0};
    desc.mode = kBlitOr;
    Bytes row = {0};
    MaskRow8To1(&desc, values.data(), 0, row.data(), 0, 6, mask.data());
    EXPECT_EQ(row[0], 0x14);  // pixels 2 and 4
    desc.mode = kBlitSubtract;
    row = {0xFF};
    MaskRow8To1(&desc, values.data(), 0, row.data(), 0, 6, mask.data());
    EXPECT_EQ(row[0], 0xEB);
}

}  // namespace
}  // namespace vorn
