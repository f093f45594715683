/*
 * Gives the PSD readers checked, big-endian access to a file through one large buffer. The
 * position is the buffer's file offset plus an index into it, and the stream itself is moved only
 * when the buffer is refilled. The typed fields go through Read, which copies from Peek and
 * advances with Consume, while a decoder may use those two directly. Open must succeed before
 * anything is read.
 */
#include "imageio/psd_input.h"

#include <cstring>
#include <new>
#include <sys/stat.h>

#include "foundation/byte_order.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

constexpr size_t kBufferBytes = size_t{1} << 20;

}  // namespace

CPsdInput::~CPsdInput()
{
    if (stream) std::fclose(stream);
}

bool CPsdInput::Open(const std::string& path)
{
    buffer.reset(new (std::nothrow) uint8_t[kBufferBytes]);
    stream = OpenRegularFileForReading(path);
    struct stat st;
    // On failure an opened stream stays in the member, and the destructor closes it.
    if (!buffer || !stream || fstat(fileno(stream), &st) != 0) return false;
    size = static_cast<int64_t>(st.st_size);
    return true;
}

bool CPsdInput::Fill()
{
    // Folding the index into the start keeps Tell unchanged, even when the refill fails.
    bufferStart += static_cast<int64_t>(at);
    at = 0;
    filled = 0;
    if (!stream || fseeko(stream, static_cast<off_t>(bufferStart), SEEK_SET) != 0) return false;
    filled = std::fread(buffer.get(), 1, kBufferBytes, stream);
    return filled > 0;
}

bool CPsdInput::Seek(int64_t position)
{
    if (position < 0 || position > size) return false;
    // The end of the buffered bytes counts as inside; the next Peek then refills from there.
    if (position >= bufferStart && position <= bufferStart + static_cast<int64_t>(filled)) {
        at = static_cast<size_t>(position - bufferStart);
        return true;
    }
    // Only the position is recorded; emptying the buffer makes the next Peek load from it.
    bufferStart = position;
    at = filled = 0;
    return true;
}

const uint8_t* CPsdInput::Peek(size_t& available)
{
    if (at >= filled && !Fill()) {
        available = 0;
        return nullptr;
    }
    available = filled - at;
    return buffer.get() + at;
}

bool CPsdInput::Read(void* destination, size_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    // Checked up front, so a request longer than the file consumes nothing.
    if (static_cast<int64_t>(count) > Left()) return false;
    while (count > 0) {
        size_t available = 0;
        const uint8_t* p = Peek(available);
        if (!p) return false;
        // A read larger than the buffered remainder is copied in pieces, with a refill between
        // them.
        const size_t n = available < count ? available : count;
        std::memcpy(out, p, n);
        Consume(n);
        out += n;
        count -= n;
    }
    return true;
}

bool CPsdInput::U8(uint8_t& v) { return Read(&v, 1); }

bool CPsdInput::U16(uint16_t& v)
{
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    v = LoadBe16(b);
    return true;
}

bool CPsdInput::U32(uint32_t& v)
{
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    v = LoadBe32(b);
    return true;
}

bool CPsdInput::I16(int16_t& v)
{
    uint16_t u;
    if (!U16(u)) return false;
    // Keeps the bit pattern: FF FE in the file reads as -2.
    v = static_cast<int16_t>(u);
    return true;
}

bool CPsdInput::I32(int32_t& v)
{
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

}  // namespace vorn
