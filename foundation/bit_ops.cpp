/*
 * Combines, fills and reverses bits in one-bit rows. A span is cut into a leading part up to a
 * byte boundary, whole bytes and a tail; each piece goes to a one-byte step that builds a mask
 * with matching bits and has ApplyBits merge them. The masks come from one shared table, built on
 * the first GetBitTables call.
 */
#include "foundation/bit_ops.h"

#include <algorithm>

namespace vorn {

namespace {

// Bits outside `mask` survive every operation, provided `bits` lies within `mask`: or and xor
// apply it unmasked. An unknown op leaves the byte unchanged.
uint8_t ApplyBits(uint8_t d, uint32_t mask, uint32_t bits, int op)
{
    switch (op) {
    case kBitCopy: return static_cast<uint8_t>((d & ~mask) | bits);
    case kBitAnd: return static_cast<uint8_t>(d & (~mask | bits));
    case kBitOr: return static_cast<uint8_t>(d | bits);
    case kBitAndNot: return static_cast<uint8_t>(d & ~(mask & bits));
    case kBitXor: return static_cast<uint8_t>(d ^ bits);
    default: return d;
    }
}

}  // namespace

void BuildBitTables(TBitTables& t)
{
    for (int i = 0; i < 8; ++i) {
        t.singleBit[i] = 1u << i;
        t.lowMask[i] = (1u << i) - 1;
        // Entry 3 is 0xF8. Entry 0 is 0xFF, which LowMask(8) relies on.
        t.highMask[i] = (0xFFu << i) & 0xFFu;
        t.inclusiveMask[i] = (2u << i) - 1;
    }
    for (int i = 0; i < 256; ++i) {
        int n = 0;
        for (int b = 0; b < 8; ++b) n += (i >> b) & 1;
        t.byteBitCount[i] = static_cast<uint32_t>(n);
    }
    // The smaller tables copy from byteBitCount, so it must be filled before them.
    for (int i = 0; i < 16; ++i) t.nibbleBitCount[i] = t.byteBitCount[i];
    for (int i = 0; i < 4; ++i) t.bitPairCount[i] = t.byteBitCount[i];
}

const TBitTables& GetBitTables()
{
    static const TBitTables tables = [] {
        TBitTables t;
        BuildBitTables(t);
        return t;
    }();
    return tables;
}

namespace {
// Builds the tables during static initialisation.
const TBitTables& g_bitTablesAtStartUp = GetBitTables();
}  // namespace

void ReverseBits8(uint8_t& byte)
{
    // The result is gathered apart because `byte` is still being read; 0x01 becomes 0x80.
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i)
        if (byte & (1u << i)) out = static_cast<uint8_t>(out | (0x80u >> i));
    byte = out;
}

void CombineBitsInByte(uint8_t srcByte, int srcShift, int n, uint8_t* dst, int dstShift, int op)
{
    if (n < 1) return;
    n = std::min(n, 8);
    // Only the bits left in the source byte can be taken: srcShift 5 with n = 8 yields 3.
    n = std::min(n, 8 - srcShift);
    const uint32_t m = GetBitTables().LowMask(n);
    const uint32_t b = (static_cast<uint32_t>(srcByte) >> srcShift) & m;
    // A piece that fits must not touch dst[1], which may lie past the row. With dstShift 6 and n =
    // 5, two bits go to the top of dst[0] and three to the bottom of dst[1].
    if (dstShift + n <= 8) {
        dst[0] = ApplyBits(dst[0], m << dstShift, b << dstShift, op);
        return;
    }
    dst[0] = ApplyBits(dst[0], (m << dstShift) & 0xFF, (b << dstShift) & 0xFF, op);
    dst[1] = ApplyBits(dst[1], m >> (8 - dstShift), b >> (8 - dstShift), op);
}

void FillBitsInByte(uint8_t* dst, int shift, int n, int value, int op)
{
    if (n < 1) return;
    n = std::min(n, 8 - shift);
    const uint32_t m = GetBitTables().LowMask(n);
    const uint32_t b = value ? m : 0;
    dst[0] = ApplyBits(dst[0], m << shift, b << shift, op);
}

void BitSpanOp(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int op)
{
    if (!src || !dst || count <= 0) return;
    const int s = srcBit & 7;
    int d = dstBit & 7;
    src += srcBit >> 3;
    dst += dstBit >> 3;
    // With srcBit 3 and count 20 the pieces are 5, 8 and 7 bits. Cutting at source byte boundaries
    // means only the destination can straddle.
    if (count < 8 - s) {
        CombineBitsInByte(*src, s, count, dst, d, op);
        return;
    }
    CombineBitsInByte(*src++, s, 8 - s, dst, d, op);
    count -= 8 - s;
    d += 8 - s;
    if (d >= 8) {
        d -= 8;
        ++dst;
    }
    // Whole bytes leave the destination offset `d` unchanged.
    for (; count >= 8; count -= 8) CombineBitsInByte(*src++, 0, 8, dst++, d, op);
    if (count > 0) CombineBitsInByte(*src, 0, count, dst, d, op);
}

void FillBitSpan(uint8_t* row, int bit, int count, int value, int op)
{
    if (!row || count <= 0) return;
    row += bit >> 3;
    const int s = bit & 7;
    // Cutting at destination byte boundaries keeps each fill within one byte.
    const int first = std::min(count, 8 - s);
    FillBitsInByte(row++, s, first, value, op);
    count -= first;
    for (; count >= 8; count -= 8) FillBitsInByte(row++, 0, 8, value, op);
    if (count > 0) FillBitsInByte(row, 0, count, value, op);
}

}  // namespace vorn
