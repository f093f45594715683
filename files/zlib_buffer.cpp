/*
 * Packs or unpacks a whole memory block as one zlib stream in a single call, setting the output
 * length to 0 first and filling it in only on success, though a failed call may already have
 * written to the destination.
 */
#include "files/zlib_buffer.h"

#include <limits>

#include <zlib.h>

namespace vorn {

namespace {

// zlib counts bytes in uInt, which can be narrower than size_t; the casts below would cut a larger
// length short.
bool FitsZlib(size_t n) { return n <= std::numeric_limits<uInt>::max(); }

}  // namespace

bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength)
{
    outLength = 0;
    if (!FitsZlib(sourceLength) || !FitsZlib(capacity)) return false;
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    zs.avail_in = static_cast<uInt>(sourceLength);
    zs.next_out = static_cast<Bytef*>(destination);
    zs.avail_out = static_cast<uInt>(capacity);
    const int result = deflate(&zs, Z_FINISH);
    const size_t written = capacity - zs.avail_out;
    deflateEnd(&zs);
    // A destination too small for the whole stream ends here too.
    if (result != Z_STREAM_END) return false;
    outLength = written;
    return true;
}

// The output length comes before the capacity here, the reverse of DeflateBuffer.
bool InflateBuffer(const void* source, size_t sourceLength, void* destination, size_t& outLength,
                   size_t capacity)
{
    outLength = 0;
    if (!FitsZlib(sourceLength) || !FitsZlib(capacity)) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    zs.avail_in = static_cast<uInt>(sourceLength);
    zs.next_out = static_cast<Bytef*>(destination);
    zs.avail_out = static_cast<uInt>(capacity);
    const int result = inflate(&zs, Z_FINISH);
    const size_t written = capacity - zs.avail_out;
    inflateEnd(&zs);
    if (result != Z_STREAM_END) return false;
    outLength = written;
    return true;
}

}  // namespace vorn
