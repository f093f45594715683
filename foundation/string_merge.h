#pragma once
#include <cstdint>

namespace vorn {

// A growable byte buffer that is always followed by a zero byte, so that its
// content serves both as a block of bytes and as a zero-terminated string.
// When the buffer cannot grow (memory exhausted, or past 2 GiB) the append
// adds nothing and the buffer is marked failed: every later append is
// refused too, so the content stays a true prefix of what was asked. A
// writer checks Failed() once before it uses the content.
class CStringMerge {
public:
    CStringMerge();
    ~CStringMerge();
    CStringMerge(const CStringMerge&) = delete;
    CStringMerge& operator=(const CStringMerge&) = delete;

    // Empties the buffer: 16 zeroed bytes, and clears the failed mark (which
    // stays set, with no bytes, when even those cannot be allocated).
    void Reset();
    // Returns n, or 0 when the bytes cannot be appended.
    uint32_t Append(const void* bytes, uint32_t n);
    void AppendString(const char* text);
    // Little-endian.
    void Append32(uint32_t v);
    void Append16(uint16_t v);
    void Append8(uint8_t v);
    // Zero bytes up to a multiple of 2 or 4; other alignments do nothing.
    void Align(int alignment);

    int32_t GetSize() const { return size; }
    int32_t GetCapacity() const { return capacity; }
    const uint8_t* GetBuffer() const { return data; }
    const char* GetString() const { return data ? reinterpret_cast<const char*>(data) : ""; }
    // Whether an append or the last Reset could not get its memory.
    bool Failed() const { return failed; }

private:
    // Doubles the capacity; false when it cannot.
    bool Grow();

    uint8_t* data;
    int32_t capacity;
    int32_t size;
    bool failed;
};

}  // namespace vorn
