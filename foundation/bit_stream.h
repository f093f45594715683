#pragma once
#include <cstdint>

namespace vorn {

// Where a stream keeps its bytes: the C heap, grown in place, or pixel
// memory, for a stream sized once and then kept (an undo record), whose
// larger sizes the pixel pool serves from huge pages.
enum class TStreamMemory { kHeap, kPixel };

// A growable in-memory byte stream with one cursor, used for writing and,
// after Rewind, for reading back. The cursor normally stands on a byte
// boundary; between the bits of a byte every operation works bit by bit,
// low bits first. 32-bit values are little-endian. There is no length field:
// reads are bounded by the capacity, and a writer's result is `data` with
// `bytePos` bytes.
class CBitStream {
public:
    int32_t blockSize;     // growth block in bytes
    int32_t growStep;      // the capacity grows in multiples of it
    int32_t capacity = 0;  // bytes allocated
    int32_t bytePos = 0;   // byte part of the cursor
    int32_t bitPos = 0;    // bits of the byte at bytePos already passed, 0..7
    uint8_t* data = nullptr;

    explicit CBitStream(int32_t blockSize, TStreamMemory memory = TStreamMemory::kHeap);
    ~CBitStream();
    CBitStream(const CBitStream&) = delete;
    CBitStream& operator=(const CBitStream&) = delete;

    // Frees the buffer and returns to the new state.
    void Clear();

    // Grows the buffer so that n more bytes fit after the cursor. False, with
    // buffer and cursor kept, when the memory cannot be had.
    bool EnsureRoom(int32_t n);

    // Moves the cursor back to a byte position; before the start it stops at
    // the start with no bit offset.
    void RewindTo(int64_t pos);

    bool WriteInt32(int32_t value);
    bool WriteBytes(const void* source, int32_t n);
    bool WriteBits(const void* source, int32_t count);
    bool WriteBitsValue(uint32_t value, int32_t count);
    // Completes a partial byte with 1 bits (true) or 0 bits.
    bool PadToByte(bool fillOnes);
    // Completes a partial byte, then writes 0xFF or 0x00 bytes up to a
    // multiple of 4.
    bool AlignWrite4(bool fillOnes);

    // 0 when the 4 bytes are not there (indistinguishable from a stored 0).
    int32_t ReadInt32();
    bool ReadBytes(void* destination, int32_t n);
    bool ReadBits(void* destination, int32_t count);

    bool SkipBytes(int32_t n);
    bool SkipBits(int32_t n);
    // Moves to the next byte boundary, then forward to a multiple of n.
    bool AlignRead(int32_t n);
    void Rewind();

private:
    TStreamMemory memory_;

    // The buffer moved to `bytes` of memory of the stream's kind; null, with
    // the buffer kept, when there is none.
    uint8_t* Regrow(int64_t bytes);
};

}  // namespace vorn
