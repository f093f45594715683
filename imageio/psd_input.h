#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace vorn {

// A PSD file read through a buffer of its own, with big-endian fields and
// 64-bit positions. Every read is checked: a read past the end of the file
// fails and leaves the input failed.
class CPsdInput {
public:
    CPsdInput() = default;
    ~CPsdInput();
    CPsdInput(const CPsdInput&) = delete;
    CPsdInput& operator=(const CPsdInput&) = delete;

    bool Open(const std::string& path);
    int64_t Size() const { return size; }
    int64_t Tell() const { return bufferStart + static_cast<int64_t>(at); }
    // Bytes from the position to the end of the file.
    int64_t Left() const { return size - Tell(); }
    // Absolute positions within 0..Size().
    bool Seek(int64_t position);
    bool Skip(int64_t count) { return count >= 0 && count <= Left() && Seek(Tell() + count); }
    bool Read(void* destination, size_t count);
    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool I16(int16_t& v);
    bool I32(int32_t& v);

    // The buffered bytes from the position (refilled when none are left);
    // null at the end of the file. Consume advances past bytes taken.
    const uint8_t* Peek(size_t& available);
    void Consume(size_t count) { at += count; }

private:
    bool Fill();

    std::FILE* stream = nullptr;
    int64_t size = 0;
    std::unique_ptr<uint8_t[]> buffer;
    int64_t bufferStart = 0;  // file position of buffer[0]
    size_t filled = 0;
    size_t at = 0;
};

}  // namespace vorn
