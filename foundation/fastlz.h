#pragma once
#include <cstdint>

namespace vorn {

// FastLZ block compression (the published block format, levels 1 and 2): one
// memory block at a time, no header, no checksum. The level sits in the top
// three bits of the first byte: 0 for level 1, 1 for level 2.
// No file holds these blocks, so the matches the compressor picks may
// change from version to version; the format may not.

// Worst-case size of a compressed block of `length` bytes.
inline int32_t FastLzBound(int32_t length)
{
    const int64_t bound = length + length / 20 + 66;
    return static_cast<int32_t>(bound);
}

// Compresses at level 1 below 65536 bytes and at level 2 from there. The
// output must hold FastLzBound(length) bytes. Returns the compressed length;
// 0 for an empty or negative length.
int32_t FastLzCompress(const void* input, int32_t length, void* output);
int32_t FastLzCompress1(const void* input, int32_t length, void* output);
int32_t FastLzCompress2(const void* input, int32_t length, void* output);

// Decompresses one block into at most `capacity` bytes and returns the length
// written, or 0 for an unknown level or a block that is corrupt, truncated or
// does not fit: no byte is read or written outside the two buffers.
int32_t FastLzDecompress(const void* input, int32_t length, void* output, int32_t capacity);
int32_t FastLzDecompress1(const void* input, int32_t length, void* output, int32_t capacity);
int32_t FastLzDecompress2(const void* input, int32_t length, void* output, int32_t capacity);

}  // namespace vorn
