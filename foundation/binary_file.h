#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace vorn {

// An open binary file with a count of the bytes passed since it was opened,
// used for alignment. Every operation reports failure as false; operations
// on a closed file fail.
class CFileSeek {
public:
    CFileSeek() = default;
    ~CFileSeek();
    CFileSeek(const CFileSeek&) = delete;
    CFileSeek& operator=(const CFileSeek&) = delete;

    void Close();
    bool OpenRead(const std::string& path);
    // Creates or truncates the file.
    bool OpenWrite(const std::string& path);
    bool Skip(int32_t n);
    bool Rewind();
    // All n bytes or false; n < 1 fails at once. The count advances by n
    // even when the read or write fails.
    bool Read(void* destination, int32_t n);
    bool Write(const void* source, int32_t n);
    // The low n bytes (1..4) of the value, least significant first.
    bool WriteValue(uint32_t value, int32_t n);
    bool AlignRead(int32_t n);
    bool AlignWrite(int32_t n);

    bool IsOpen() const { return file != nullptr; }
    int64_t GetPos() const { return pos; }

private:
    bool Open(const std::string& path, const char* mode);

    std::FILE* file = nullptr;
    int64_t pos = 0;
};

// A whole file read into memory.
class CFileRead {
public:
    CFileRead() = default;
    ~CFileRead();
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // False for a missing, empty, unreadable or short-read file, and when
    // the memory cannot be had; the earlier data then stays as it was.
    bool Load(const std::string& path);

    uint8_t* data = nullptr;
    int64_t size = 0;
};

}  // namespace vorn
