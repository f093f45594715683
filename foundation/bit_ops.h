#pragma once
// One-bit rows: 8 pixels a byte, the leftmost pixel in the lowest bit, a set
// bit is ink. Bit-mask tables, single bits, bit-order reversal and the two
// span primitives that combine or fill a run of bits at any bit offset.
#include <cstdint>

namespace vorn {

struct TBitTables {
    uint32_t singleBit[8];       // 1 << i
    uint32_t lowMask[8];         // (1 << i) − 1
    uint32_t highMask[8];        // bits i..7
    uint32_t inclusiveMask[8];   // bits 0..i
    uint32_t byteBitCount[256];  // set bits of the byte i
    uint32_t nibbleBitCount[16];
    uint32_t bitPairCount[4];    // 0, 1, 1, 2

    // The low mask of n = 0..8 bits (the ninth entry is the first high mask).
    uint32_t LowMask(int n) const { return n < 8 ? lowMask[n] : highMask[0]; }
};

void BuildBitTables(TBitTables& tables);
const TBitTables& GetBitTables();

// Span and fill operations.
enum TBitOp : int {
    kBitCopy = 0,
    kBitAnd = 1,
    kBitOr = 2,
    kBitAndNot = 3,  // clear where the source is set
    kBitXor = 4,
};

inline bool TestBit(const uint8_t* row, int x) { return (row[x >> 3] >> (x & 7)) & 1; }
inline void SetBit(uint8_t* row, int x, bool on)
{
    uint8_t bit = static_cast<uint8_t>(1u << (x & 7));
    row[x >> 3] = static_cast<uint8_t>((row[x >> 3] & ~bit) | (on ? bit : 0));
}

// Output bit 7 − i becomes input bit i.
void ReverseBits8(uint8_t& byte);

// One-byte steps: n bits from the source byte at srcShift into the
// destination at dstShift (which may straddle into dst[1]), and n bits of a
// constant value at shift (never straddling).
void CombineBitsInByte(uint8_t srcByte, int srcShift, int n, uint8_t* dst, int dstShift, int op);
void FillBitsInByte(uint8_t* dst, int shift, int n, int value, int op);

// Combines `count` source bits from srcBit into the destination from dstBit.
void BitSpanOp(const uint8_t* src, int srcBit, int count, uint8_t* dst, int dstBit, int op);
// Applies a constant bit value (0 or 1) to `count` bits from `bit`.
void FillBitSpan(uint8_t* row, int bit, int count, int value, int op);

}  // namespace vorn
