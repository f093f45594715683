#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/byte_block.h"
#include "foundation/binary_file.h"

namespace vorn {

// Where the writers of native files put their bytes: true while every byte
// went; a sink that failed once keeps failing.
using TByteSink = std::function<bool(const void* data, size_t size)>;

// The binary half of a native document: named entries, each a 132-byte
// header followed by its payload, stored raw or as one zlib stream. No file
// header, no index, no end marker. Integers are 32-bit little-endian.
//
//   0   4  magic "PAC "
//   4   4  entry size = stored length + 132
//   8   4  method: 0 stored, 1 zlib
//  12   4  stored length (payload bytes that follow)
//  16   4  raw length (before compression; equal to stored for method 0)
//  20  48  reserved, zero
//  68  64  name, at most 63 bytes, zero padded
struct TPackerHeader {
    static constexpr size_t kBytes = 132;
    static constexpr size_t kNameBytes = 64;
    static constexpr uint32_t kStored = 0;
    static constexpr uint32_t kZlib = 1;

    uint32_t entrySize = 0;
    uint32_t method = 0;
    uint32_t storedLength = 0;
    uint32_t rawLength = 0;
    std::string name;

    // The 132 header bytes.
    void Store(uint8_t* out) const;
    // Reads a header from 132 bytes; false when the magic is wrong.
    bool Load(const uint8_t* in);
};

// No bound on an entry's raw length beyond the readers' own.
constexpr uint64_t kAnyRawLength = UINT64_MAX;

// Looks up one entry by name: true with its header and raw bytes, as
// CPackerDecode::Find answers with the bound given.
using TChunkFinder =
    std::function<bool(const std::string& name, uint64_t maxRawLength, TPackerHeader& header, TByteBlock& data)>;

// The writing side: entries appended in order to a sink, nothing kept.
class CPackerEncode {
public:
    explicit CPackerEncode(TByteSink sink) : sink(std::move(sink)) {}

    // Appends one entry. False, with nothing written, for a name of 64 bytes
    // or more, an unknown method, a payload whose entry would not fit the
    // 32-bit size field, or memory that cannot be had; false too when the
    // sink fails, after which the output is incomplete.
    bool Add(const void* data, size_t rawLength, const std::string& name, uint32_t method);

    // Bytes handed to the sink so far.
    uint64_t BytesWritten() const { return written; }

private:
    bool Put(const void* data, size_t size);

    TByteSink sink;
    uint64_t written = 0;
};

// The reading side: a whole chunk file in memory (owned after Open, borrowed
// after Attach), walked from the start for every lookup.
class CPackerDecode {
public:
    // Loads the file; false when it is missing, empty or unreadable.
    bool Open(const std::string& path);
    // Reads from bytes the caller keeps alive while this object is used,
    // lying in `block` when it is not null (see Block).
    void Attach(const uint8_t* data, size_t size, std::shared_ptr<const uint8_t> block = nullptr);
    // The shared block the file's bytes lie in, which a reader may keep to
    // refer to a stored entry's payload after this object is gone; null when
    // the bytes were attached without one.
    const std::shared_ptr<const uint8_t>& Block() const { return block; }

    // The first entry of that name (exact bytes, exact length). False when
    // the walk meets a damaged header or an entry reaching past the end
    // before the name, when the name is not there, when the raw length is
    // beyond what its payload can hold or memory allows, or when a zlib
    // payload does not inflate to exactly its raw length. A raw length of 0
    // gives true with an empty block. A reader that knows how large the
    // entry may be gives `maxRawLength`: an entry stating more is refused
    // before anything is allocated or inflated.
    bool Find(const std::string& name, TPackerHeader& header, TByteBlock& data,
              uint64_t maxRawLength = kAnyRawLength) const;
    // As Find, without copying a stored entry: `data` points at its payload
    // in the file's bytes, valid while they are. A zlib entry is inflated
    // into `inflated` and `data` points there.
    bool FindInPlace(const std::string& name, TPackerHeader& header, const uint8_t*& data, size_t& size,
                     TByteBlock& inflated) const;

private:
    // The offset of the first sound entry of that name and known method.
    bool Locate(const std::string& name, TPackerHeader& header, size_t& offset) const;

    CFileRead file;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::shared_ptr<const uint8_t> block;
};

// Find on a chunk file lying in an open file from `start` over `length`
// bytes, reading only the entry headers and the payload it returns: the
// previews of large documents need one small entry of them. The same
// results as CPackerDecode::Find, an entry stating more than `maxRawLength`
// refused before its payload is read.
bool FindChunkInFile(CFileSeek& file, int64_t start, int64_t length, const std::string& name, TPackerHeader& header,
                     TByteBlock& data, uint64_t maxRawLength = kAnyRawLength);

}  // namespace vorn
