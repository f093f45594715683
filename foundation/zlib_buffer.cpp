#include "foundation/zlib_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// A zlib stream of stored blocks: the two header bytes (deflate, 32 KiB
// window, the check bits making them a multiple of 31), blocks of at most
// 65535 bytes each behind its 5-byte head (final flag, length and its
// complement), then the Adler-32 sum, most significant byte first. An empty
// source is one empty final block.
constexpr uint8_t kStoredHeader[2] = {0x78, 0x01};
constexpr size_t kStoredBlockBytes = 65535;
constexpr size_t kStoredBlockHead = 5;
constexpr size_t kAdlerBytes = 4;

size_t StoredBlockCount(size_t sourceLength)
{
    return sourceLength == 0 ? 1 : (sourceLength + kStoredBlockBytes - 1) / kStoredBlockBytes;
}

void WriteStoredStream(const uint8_t* source, size_t sourceLength, uint8_t* out)
{
    std::memcpy(out, kStoredHeader, sizeof kStoredHeader);
    out += sizeof kStoredHeader;
    const size_t blocks = StoredBlockCount(sourceLength);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t length = std::min(kStoredBlockBytes, sourceLength - b * kStoredBlockBytes);
        out[0] = b + 1 == blocks ? 1 : 0;
        out[1] = static_cast<uint8_t>(length);
        out[2] = static_cast<uint8_t>(length >> 8);
        out[3] = static_cast<uint8_t>(~length);
        out[4] = static_cast<uint8_t>(~length >> 8);
        if (length > 0) std::memcpy(out + kStoredBlockHead, source + b * kStoredBlockBytes, length);
        out += kStoredBlockHead + length;
    }
    const uint32_t sum = libdeflate_adler32(1, source, sourceLength);
    for (size_t i = 0; i < kAdlerBytes; ++i) out[i] = static_cast<uint8_t>(sum >> (8 * (kAdlerBytes - 1 - i)));
}

}  // namespace

size_t DeflateBufferBound(size_t sourceLength)
{
    return sizeof kStoredHeader + StoredBlockCount(sourceLength) * kStoredBlockHead + sourceLength + kAdlerBytes;
}

bool DeflateBuffer(const void* source, size_t sourceLength, void* destination, size_t capacity,
                   size_t& outLength)
{
    outLength = 0;
    TThreadCodecs& codecs = Codecs();
    if (!codecs.compressor) codecs.compressor = libdeflate_alloc_compressor(kDeflateLevel);
    if (!codecs.compressor) return false;
    outLength = libdeflate_zlib_compress(codecs.compressor, source, sourceLength, destination, capacity);
    if (outLength != 0) return true;
    // The compressor gives up short of its own larger bound even where
    // stored blocks would fit: data that does not compress goes stored.
    if (capacity < DeflateBufferBound(sourceLength)) return false;
    WriteStoredStream(static_cast<const uint8_t*>(source), sourceLength, static_cast<uint8_t*>(destination));
    outLength = DeflateBufferBound(sourceLength);
    return true;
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
