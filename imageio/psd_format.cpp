/*
 * Parses the leading sections of a PSD file and codes and decodes PackBits data. The section
 * readers share one CPsdInput and must run in file order, header, colour mode data, then
 * resources, since each starts at the position the last one left. Each length is checked against
 * the bytes left before it is used, and a section ends with a seek to its computed end, however
 * much of it was understood. The PackBits decoder works straight on the input's buffer and falls
 * back to checked reads at its edge.
 */
#include "imageio/psd_format.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/pixel.h"
#include "imageio/image_io_status.h"

namespace vorn {

bool IsSignature8BIM(const uint8_t bytes[4]) { return std::memcmp(bytes, "8BIM", 4) == 0; }

bool ReadPsdHeader(CPsdInput& in, TPsdHeader& h)
{
    uint8_t b[kPsdHeaderBytes];
    if (!in.Read(b, sizeof b)) return ImageIoFail("PSD: the file is too short");
    auto u16 = [&b](int at) { return LoadBe16(b + at); };
    // A stored side of 2^31 or more turns negative here, so the lower bound of the size check
    // catches it.
    auto i32 = [&b](int at) { return static_cast<int32_t>(LoadBe32(b + at)); };
    if (std::memcmp(b, "8BPS", 4) != 0) return ImageIoFail("PSD: not a Photoshop document");
    if (u16(4) != 1) return ImageIoFail("PSD: unsupported version (large documents are not read)");
    h.channels = u16(12);
    h.rows = i32(14);
    h.columns = i32(18);
    h.depth = u16(22);
    h.mode = u16(24);
    if (h.rows < 1 || h.columns < 1 || h.rows > kPsdMaxSide || h.columns > kPsdMaxSide)
        return ImageIoFail("PSD: the picture size is out of range");
    if (h.channels < 1 || h.channels > kPsdMaxChannels) return ImageIoFail("PSD: damaged channel count");
    // Zero bits marks a mode, depth or channel count that is not supported, so one test after the
    // switch refuses them all.
    switch (h.mode) {
    case kPsdBitmap: h.bits = h.depth == 1 ? 1 : 0; break;
    case kPsdGreyscale: h.bits = h.depth == 8 ? 8 : 0; break;
    case kPsdIndexed: h.bits = h.depth == 8 ? 32 : 0; break;
    case kPsdRgb: h.bits = h.depth == 8 && h.channels >= 3 ? 32 : 0; break;
    default: h.bits = 0; break;
    }
    if (h.bits == 0) return ImageIoFail("PSD: unsupported colour mode or depth (8-bit RGB, greyscale, indexed and bitmap are read)");
    return true;
}

bool ReadPsdColourModeData(CPsdInput& in, const TPsdHeader& h, uint32_t palette[256])
{
    uint32_t length = 0;
    if (!in.U32(length)) return ImageIoFail("PSD: the file ends in the colour mode data");
    const int64_t end = in.Tell() + length;
    if (length > in.Left()) return ImageIoFail("PSD: the colour mode data passes the end of the file");
    // Every entry gets a defined colour first, so the table is usable in modes that carry no
    // palette.
    for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u;
    if (h.mode == kPsdIndexed) {
        uint8_t rgb[768];
        if (length < sizeof rgb || !in.Read(rgb, sizeof rgb)) return ImageIoFail("PSD: the palette is missing");
        // The palette is stored as three planes: entry 5 takes bytes 5, 261 and 517.
        for (int i = 0; i < 256; ++i) palette[i] = MakeArgb(255, rgb[i], rgb[256 + i], rgb[512 + i]);
    }
    return in.Seek(end);
}

bool ReadPsdResources(CPsdInput& in, int* resolution)
{
    uint32_t length = 0;
    if (!in.U32(length) || length > in.Left()) return ImageIoFail("PSD: the image resources pass the end of the file");
    // The end is fixed before the walk, so a damaged block can only cut the walk short; the next
    // section is still found.
    const int64_t end = in.Tell() + length;
    // Block: "8BIM", id, even-padded name, size, even-padded data.
    while (in.Tell() + 12 <= end) {
        uint8_t signature[4];
        uint16_t id = 0;
        uint8_t nameLength = 0;
        if (!in.Read(signature, 4) || !IsSignature8BIM(signature) || !in.U16(id) || !in.U8(nameLength)) break;
        uint32_t size = 0;
        // The name's length byte counts towards the even padding: an empty name skips 1 more byte,
        // a 4-letter name skips 5.
        if (!in.Skip(nameLength + ((1 + nameLength) & 1)) || !in.U32(size) || size > end - in.Tell()) break;
        // The size field leaves out the pad byte, so a block of 7 data bytes moves on by 8.
        const int64_t next = in.Tell() + size + (size & 1);
        if (id == kPsdResolutionResource && size >= 16) {
            int32_t horizontal = 0, vertical = 0;
            uint8_t units[4];
            if (in.I32(horizontal) && in.Read(units, 4) && in.I32(vertical)) {
                // The sum is taken in 64 bits because two large 32-bit values could overflow.
                const int64_t mean = (int64_t{horizontal} + vertical) / 2;
                // A mean below 1.0 would shift down to 0 or less, so the caller's value is kept;
                // 72.0 is stored as 4718592 and gives 72.
                if (mean >= (int64_t{1} << 16)) *resolution = static_cast<int>(mean >> 16);
            }
        }
        if (next > end || !in.Seek(next)) break;
    }
    return in.Seek(end) ? true : ImageIoFail("PSD: damaged image resources");
}

// Each pass codes one packet, and its first two bytes decide whether it is a repeat or a literal.
// A B B B gives the literal 01 A B, then the repeat FF B.
size_t PackBitsEncode(const uint8_t* input, size_t n, uint8_t* out)
{
    uint8_t* o = out;
    size_t p = 0;
    while (p < n) {
        const size_t start = p;
        uint8_t prev = input[p++];
        const bool repeat = p < n && input[p] == prev;
        int count = 1;
        // A literal run stops at the first byte of an equal pair, so the
        // next run starts at its second byte.
        while (p < n && count < kPackBitsLongestRun) {
            const uint8_t c = input[p];
            if (repeat ? c != prev : c == prev) break;
            ++count;
            prev = c;
            ++p;
        }
        // A repeat of 3 is headed by -2 (FE) and a literal of 3 by 2, which the decoder turns back
        // into 3.
        if (repeat) {
            *o++ = static_cast<uint8_t>(1 - count);
            *o++ = input[start];
        } else {
            *o++ = static_cast<uint8_t>(count - 1);
            std::memcpy(o, input + start, static_cast<size_t>(count));
            o += count;
        }
    }
    return static_cast<size_t>(o - out);
}

void PackBitsEncode(const uint8_t* input, size_t n, std::vector<uint8_t>& out)
{
    // Grows to the worst case, then trims to the coded size. The input must not lie inside `out`,
    // since resizing may move its storage.
    const size_t before = out.size();
    out.resize(before + PackBitsBound(n));
    out.resize(before + PackBitsEncode(input, n, out.data() + before));
}

// Row ends play no part here: packets simply fill `plane` until the count is met. An expected
// count of 0 succeeds without reading.
bool PackBitsDecode(CPsdInput& in, uint8_t* plane, size_t expected)
{
    size_t produced = 0;
    while (produced < expected) {
        size_t available = 0;
        const uint8_t* p = in.Peek(available);
        if (!p) return false;
        // Whole packets straight from the buffer while they lie in it.
        size_t used = 0;
        while (produced < expected && used < available) {
            const int8_t h = static_cast<int8_t>(p[used]);
            // A header of -128 carries no data and produces nothing.
            if (h == -128) {
                ++used;
                continue;
            }
            const size_t n = h >= 0 ? size_t(h) + 1 : size_t(1 - h);
            const size_t packet = h >= 0 ? 1 + n : 2;
            // Tested before the copy, so an oversized packet fails without writing past the plane.
            if (produced + n > expected) return false;
            if (used + packet > available) break;  // the packet straddles the buffer's end
            if (h >= 0) std::memcpy(plane + produced, p + used + 1, n);
            else std::memset(plane + produced, p[used + 1], n);
            produced += n;
            used += packet;
        }
        // Moves past whole packets only; a straddling one is then first in the next Peek, which
        // leads to the branch below.
        in.Consume(used);
        if (produced >= expected) break;
        if (used == 0) {
            // One straddling packet, read field by field.
            uint8_t hb = 0;
            if (!in.U8(hb)) return false;
            const int8_t h = static_cast<int8_t>(hb);
            if (h == -128) continue;
            const size_t n = h >= 0 ? size_t(h) + 1 : size_t(1 - h);
            if (produced + n > expected) return false;
            if (h >= 0) {
                if (!in.Read(plane + produced, n)) return false;
            } else {
                uint8_t v = 0;
                if (!in.U8(v)) return false;
                std::memset(plane + produced, v, n);
            }
            produced += n;
        }
    }
    return true;
}

bool SkipRowByteCounts(CPsdInput& in, uint64_t count)
{
    // Comparing with half the bytes left first keeps the doubling from overflowing.
    return count <= static_cast<uint64_t>(in.Left()) / 2 && in.Skip(static_cast<int64_t>(count * 2));
}

}  // namespace vorn
