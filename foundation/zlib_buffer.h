#pragma once
#include <cstddef>
#include <cstdint>

namespace vorn {

// One-shot zlib (RFC 1950) helpers: a whole stream in one call. Safe to call
// from several threads at once.

// Compresses the source into one zlib stream at a medium level (the same
// bytes for the same source and capacity, on any thread); data that does not
// compress into the capacity goes as stored blocks when those fit. True
// only when the complete stream fits into `capacity` bytes, which it always
// does in DeflateBufferBound bytes; `outLength` is the number of bytes
// written, 0 on failure.
bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength);

// The room with which DeflateBuffer always succeeds: the size of the source
// as one stream of stored blocks (a few bytes more than the source).
size_t DeflateBufferBound(size_t sourceLength);

// Decompresses one whole zlib stream. True only when the stream ends within
// the given input and within `capacity` bytes of output; `outLength` is the
// number of bytes written, 0 on failure.
bool InflateBuffer(const void* source, size_t sourceLength, void* destination, size_t& outLength,
                   size_t capacity);

// The most bytes one zlib stream of `packedLength` bytes can inflate to
// (deflate cannot pack better than about 1032 to 1): readers refuse to
// allocate more for a stated raw length.
inline uint64_t MaxInflatedBytes(uint64_t packedLength)
{
    constexpr uint64_t kMaxRatio = 1032;
    constexpr uint64_t kSlack = 64;
    return packedLength * kMaxRatio + kSlack;
}

}  // namespace vorn
