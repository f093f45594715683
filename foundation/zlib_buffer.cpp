#include "foundation/zlib_buffer.h"

#include <limits>

#include <zlib.h>

namespace vorn {

namespace {

bool FitsZlib(size_t n) { return n <= std::numeric_limits<uInt>::max(); }

// Runs a whole stream through a freshly initialised z_stream with one
// finishing call of `step`, then releases it with `end`. True only when the
// stream ended within the output; outLength stays 0 otherwise.
bool RunOnce(z_stream& zs, int (*step)(z_streamp, int), int (*end)(z_streamp), const void* source,
             size_t sourceLength, void* destination, size_t capacity, size_t& outLength)
{
    zs.next_in = static_cast<Bytef*>(const_cast<void*>(source));
    zs.avail_in = static_cast<uInt>(sourceLength);
    zs.next_out = static_cast<Bytef*>(destination);
    zs.avail_out = static_cast<uInt>(capacity);
    const int result = step(&zs, Z_FINISH);
    const size_t written = capacity - zs.avail_out;
    end(&zs);
    if (result != Z_STREAM_END) return false;
    outLength = written;
    return true;
}

}  // namespace

bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength)
{
    outLength = 0;
    if (!FitsZlib(sourceLength) || !FitsZlib(capacity)) return false;
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    return RunOnce(zs, deflate, deflateEnd, source, sourceLength, destination, capacity, outLength);
}

bool InflateBuffer(const void* source, size_t sourceLength, void* destination, size_t& outLength,
                   size_t capacity)
{
    outLength = 0;
    if (!FitsZlib(sourceLength) || !FitsZlib(capacity)) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    return RunOnce(zs, inflate, inflateEnd, source, sourceLength, destination, capacity, outLength);
}

}  // namespace vorn
