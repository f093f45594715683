#pragma once
#include <cstddef>

namespace vorn {

// One-shot zlib helpers: a whole stream in one call, nothing kept between
// calls.

// Compresses the source into one zlib stream at zlib's default level. True
// only when the complete stream fits into `capacity` bytes; `outLength` is the
// number of bytes written, 0 on failure.
bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength);

// Decompresses one whole zlib stream. True only when the stream ends within
// the given input and within `capacity` bytes of output; `outLength` is the
// number of bytes written, 0 on failure.
bool InflateBuffer(const void* source, size_t sourceLength, void* destination, size_t& outLength,
                   size_t capacity);

}  // namespace vorn
