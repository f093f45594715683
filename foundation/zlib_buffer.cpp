#include "foundation/zlib_buffer.h"

#include <libdeflate.h>

namespace vorn {

namespace {

// libdeflate's level 6 packs about as tightly as zlib's default level in a
// third of the time; its streams are plain zlib streams (RFC 1950).
constexpr int kDeflateLevel = 6;

// Each thread keeps one compressor and one decompressor: they are not safe
// to share, and making one per call would cost more than a small tile.
struct TThreadCodecs {
    libdeflate_compressor* compressor = nullptr;
    libdeflate_decompressor* decompressor = nullptr;
    ~TThreadCodecs()
    {
        libdeflate_free_compressor(compressor);
        libdeflate_free_decompressor(decompressor);
    }
};

TThreadCodecs& Codecs()
{
    thread_local TThreadCodecs codecs;
    return codecs;
}

}  // namespace

bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength)
{
    outLength = 0;
    TThreadCodecs& codecs = Codecs();
    if (!codecs.compressor) codecs.compressor = libdeflate_alloc_compressor(kDeflateLevel);
    if (!codecs.compressor) return false;
    outLength = libdeflate_zlib_compress(codecs.compressor, source, sourceLength, destination, capacity);
    return outLength != 0;
}

bool InflateBuffer(const void* source, size_t sourceLength, void* destination, size_t& outLength,
                   size_t capacity)
{
    outLength = 0;
    TThreadCodecs& codecs = Codecs();
    if (!codecs.decompressor) codecs.decompressor = libdeflate_alloc_decompressor();
    if (!codecs.decompressor) return false;
    size_t written = 0;
    if (libdeflate_zlib_decompress(codecs.decompressor, source, sourceLength, destination, capacity, &written) !=
        LIBDEFLATE_SUCCESS)
        return false;
    outLength = written;
    return true;
}

}  // namespace vorn
