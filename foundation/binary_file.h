#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/safe_save.h"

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

    // Closes the file; a replacing write not committed is abandoned, leaving
    // its target as it was.
    void Close();
    // Opens a regular file for reading; anything else (a pipe, a device, a
    // folder) is refused without waiting on it.
    bool OpenRead(const std::string& path);
    // Creates or truncates the file.
    bool OpenWrite(const std::string& path);
    // Writes, buffered, into a private new file beside `path` that only
    // Commit puts in its place (CReplacingFile).
    bool OpenWriteReplacing(const std::string& path);
    // Ends a write: every write, the flush and the close checked, and for a
    // replacing write the rename. False, with a replacing write's target
    // untouched, when any of them failed; the file is closed either way.
    bool Commit();
    // Absolute position from the start of the file (64-bit).
    bool Seek(int64_t offset);
    // The size of the open file in bytes; -1 when it cannot be had.
    int64_t GetFileSize() const;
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

    bool IsOpen() const { return file != nullptr || IsReplacing(); }
    int64_t GetPos() const { return pos; }

private:
    bool IsReplacing() const { return writeBuffer != nullptr; }
    // Hands the buffered bytes of a replacing write to the file.
    bool FlushWriteBuffer();

    std::FILE* file = nullptr;
    int64_t pos = 0;
    CReplacingFile replacing;
    std::unique_ptr<uint8_t[]> writeBuffer;  // only while a replacing write is open
    int32_t buffered = 0;
};

// A whole file read into memory.
class CFileRead {
public:
    CFileRead() = default;
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // False for a missing, empty, unreadable or short-read file, for
    // anything that is no regular file (refused without waiting on it), and
    // when the memory cannot be had; the earlier data then stays as it was.
    bool Load(const std::string& path);
    // The same for the first min(file size, maxBytes) bytes only: what a
    // reader that checked a header knows it needs.
    bool LoadFirst(const std::string& path, uint64_t maxBytes);
    // The loaded bytes, kept alive at `data` while the result or a copy of
    // it lives, also past this object or its next load; null before a load.
    std::shared_ptr<const uint8_t> Share() const { return block; }

    uint8_t* data = nullptr;
    int64_t size = 0;

private:
    std::shared_ptr<uint8_t> block;  // owns data
};

}  // namespace vorn
