/*
 * Keeps a growable byte buffer with one cursor made of bytePos and bitPos. Writes reserve room
 * first, then copy whole bytes when the cursor is on a byte boundary; otherwise they go through
 * WriteBits, which sets single bits and lets SkipBits move the cursor. Reads take the same two
 * routes but check against the capacity, so they cannot tell where the written data ended.
 */
#include "foundation/bit_stream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/byte_order.h"
#include "foundation/pixel_memory.h"

namespace vorn {

namespace {

bool TestBit(const uint8_t* base, int64_t k) { return (base[k >> 3] >> (k & 7)) & 1; }

// Clears the bit before setting it, so new memory need not be zeroed, and the other bits of the
// byte are kept.
void PutBit(uint8_t* base, int64_t k, bool on)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (k & 7));
    base[k >> 3] = static_cast<uint8_t>((base[k >> 3] & ~mask) | (on ? mask : 0));
}

}  // namespace

// A block size below 1 becomes 1, as EnsureRoom divides by growStep. growStep reads blockSize, so
// blockSize must stay declared before it.
CBitStream::CBitStream(int32_t block, TStreamMemory memory)
    : blockSize(block > 0 ? block : 1), growStep(blockSize), memory_(memory)
{}

CBitStream::~CBitStream() { Clear(); }

void CBitStream::Clear()
{
    // The buffer must go back to the allocator that Regrow took it from.
    if (memory_ == TStreamMemory::kPixel)
        ReleasePixelMemory(data);
    else
        std::free(data);
    data = nullptr;
    capacity = 0;
    bytePos = 0;
    bitPos = 0;
    growStep = blockSize;
}

bool CBitStream::EnsureRoom(int32_t n)
{
    // A partly passed byte at bytePos takes one byte more than the n requested.
    const int64_t carry = bitPos != 0 ? 1 : 0;
    const int64_t need = static_cast<int64_t>(n) + carry;
    if (bytePos + need <= capacity) return true;
    // With growStep 100, a need of 40 adds 100 bytes and a need of 250 adds 300.
    const int64_t increment = need < growStep ? growStep : (need / growStep + 1) * growStep;
    const int64_t grown = capacity + increment;
    // The sum is formed in 64 bits, so a size beyond the int32_t range of `capacity` is refused
    // rather than wrapped.
    if (grown > std::numeric_limits<int32_t>::max() || grown < bytePos + need) return false;
    uint8_t* p = Regrow(grown);
    if (!p) return false;
    data = p;
    capacity = static_cast<int32_t>(grown);
    return true;
}

uint8_t* CBitStream::Regrow(int64_t bytes)
{
    // When realloc fails it leaves the old block valid, so `data` still holds the stream.
    if (memory_ == TStreamMemory::kHeap) return static_cast<uint8_t*>(std::realloc(data, static_cast<size_t>(bytes)));
    auto* p = static_cast<uint8_t*>(AllocatePixelMemory(static_cast<size_t>(bytes)));
    if (!p) return nullptr;
    // The whole capacity is copied because the stream keeps no record of how much was written. The
    // old block is released only after that.
    if (data) std::memcpy(p, data, static_cast<size_t>(capacity));
    ReleasePixelMemory(data);
    return p;
}

bool CBitStream::WriteInt32(int32_t value)
{
    uint8_t bytes[4];
    StoreLe32(bytes, static_cast<uint32_t>(value));
    if (bitPos != 0) return WriteBits(bytes, 32);
    if (!EnsureRoom(4)) return false;
    std::memcpy(data + bytePos, bytes, 4);
    bytePos += 4;
    return true;
}

bool CBitStream::WriteBytes(const void* source, int32_t n)
{
    if (n <= 0) return true;
    if (bitPos != 0) {
        // The bit count n * 8 must fit in int32_t.
        if (n > std::numeric_limits<int32_t>::max() / 8) return false;
        return WriteBits(source, n * 8);
    }
    if (!EnsureRoom(n)) return false;
    std::memcpy(data + bytePos, source, static_cast<size_t>(n));
    bytePos += n;
    return true;
}

bool CBitStream::WriteBits(const void* source, int32_t count)
{
    if (count <= 0) return false;
    // Two extra bytes cover the worst offset: 15 bits from bit 7 end at bit 22 and touch 3 bytes,
    // which is 15 / 8 + 2. `base` is taken afterwards because growing can move the buffer.
    if (!EnsureRoom(count / 8 + 2)) return false;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    uint8_t* base = data + bytePos;
    for (int32_t i = 0; i < count; ++i) PutBit(base, bitPos + static_cast<int64_t>(i), TestBit(src, i));
    return SkipBits(count);
}

bool CBitStream::WriteBitsValue(uint32_t value, int32_t count)
{
    // Only the four bytes of `value` exist to read from.
    if (count > 32) count = 32;
    uint8_t bytes[4];
    StoreLe32(bytes, value);
    return WriteBits(bytes, count);
}

bool CBitStream::PadToByte(bool fillOnes)
{
    if (bitPos == 0) return true;
    // At bit 3 this writes 5 bits, which carries the cursor to the start of the next byte.
    return WriteBitsValue(fillOnes ? 0xFFFFFFFFu : 0u, 8 - bitPos);
}

bool CBitStream::AlignWrite4(bool fillOnes)
{
    if (bitPos == 0 && bytePos % 4 == 0) return true;
    // From byte 5, bit 2, the padding leads to byte 6 and two fill bytes then reach 8.
    if (bitPos != 0 && !PadToByte(fillOnes)) return false;
    if (bytePos % 4 == 0) return true;
    const uint8_t fill[4] = {0, 0, 0, 0};
    const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    return WriteBytes(fillOnes ? ones : fill, 4 - bytePos % 4);
}

int32_t CBitStream::ReadInt32()
{
    if (!data || static_cast<int64_t>(bytePos) + 4 > capacity) return 0;
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (bitPos != 0) {
        // In mid-byte the value spans five bytes, so ReadBits makes its own, stricter capacity
        // check.
        if (!ReadBits(bytes, 32)) return 0;
    } else {
        std::memcpy(bytes, data + bytePos, 4);
        bytePos += 4;
    }
    return static_cast<int32_t>(LoadLe32(bytes));
}

bool CBitStream::ReadBytes(void* destination, int32_t n)
{
    if (n < 1 || !data || static_cast<int64_t>(bytePos) + n > capacity) return false;
    if (bitPos != 0) {
        if (n > std::numeric_limits<int32_t>::max() / 8) return false;
        return ReadBits(destination, n * 8);
    }
    std::memcpy(destination, data + bytePos, static_cast<size_t>(n));
    bytePos += n;
    return true;
}

bool CBitStream::ReadBits(void* destination, int32_t count)
{
    if (count < 1 || !data) return false;
    // Counts every byte touched: 6 bits from bit 3 give (3 + 6 + 7) / 8 = 2.
    if (bytePos + (static_cast<int64_t>(bitPos) + count + 7) / 8 > capacity) return false;
    uint8_t* dst = static_cast<uint8_t*>(destination);
    const uint8_t* base = data + bytePos;
    // Destination bits after the last one read keep their old values.
    for (int32_t i = 0; i < count; ++i) PutBit(dst, i, TestBit(base, bitPos + static_cast<int64_t>(i)));
    return SkipBits(count);
}

bool CBitStream::SkipBytes(int32_t n)
{
    if (n >= 0) {
        // A forward skip may grow the buffer, so pointers into `data` may not outlive it.
        if (!EnsureRoom(n)) return false;
        bytePos += n;
        return true;
    }
    RewindTo(static_cast<int64_t>(bytePos) + n);
    return true;
}

void CBitStream::RewindTo(int64_t pos)
{
    if (pos < 0) {
        bytePos = 0;
        bitPos = 0;
    } else {
        bytePos = static_cast<int32_t>(pos);
    }
}

bool CBitStream::SkipBits(int32_t n)
{
    // Widening before the negation keeps the lowest int32_t value from overflowing.
    const int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
    const int32_t q = static_cast<int32_t>(m / 8);
    const int32_t r = static_cast<int32_t>(m % 8);
    if (n >= 0) {
        if (!EnsureRoom(q + 2)) return false;
        bytePos += q;
        bitPos += r;
        if (bitPos >= 8) {
            bitPos -= 8;
            bytePos += 1;
        }
        return true;
    }
    // Going back borrows from the byte position: from byte 5, bit 2, a skip of -11 gives bit -1,
    // which becomes bit 7 of byte 4, and the whole byte in q leads to byte 3.
    bitPos -= r;
    int64_t pos = bytePos;
    if (bitPos < 0) {
        bitPos += 8;
        pos -= 1;
    }
    RewindTo(pos - q);
    return true;
}

bool CBitStream::AlignRead(int32_t n)
{
    if (n < 1) return true;
    if (bitPos != 0 && !SkipBits(8 - bitPos)) return false;
    if (n == 1) return true;
    const int32_t r = bytePos % n;
    if (r != 0 && !SkipBytes(n - r)) return false;
    return true;
}

void CBitStream::Rewind()
{
    // Buffer and capacity stay, so written data can be read back.
    bytePos = 0;
    bitPos = 0;
}

}  // namespace vorn
