#include "imageio/tga_file.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/binary_file.h"
#include "foundation/byte_order.h"
#include "foundation/pixel.h"
#include "imageio/image_io_status.h"

namespace vorn {

namespace {

constexpr int kHeaderBytes = 18;
constexpr int kMaxPacket = 128;
constexpr uint8_t kDescriptorTopLeft = 0x20;
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopToBottom = 0x20;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its terminating zero: 18 bytes
enum : uint8_t {
    kTypeMapped = 1,
    kTypeTrueColour = 2,
    kTypeGrey = 3,
    kRle = 8,  // added to the three types above
};

// A pixel of 8, 15/16, 24 or 32 bits as a colour; in a grey picture 8
// bits are grey, 16 bits grey and alpha.
TBpp32 Unpack(const uint8_t* p, int bytes, bool grey)
{
    switch (bytes) {
    case 1: return MakeArgb(255, p[0], p[0], p[0]);
    case 2: {
        if (grey) return MakeArgb(p[1], p[0], p[0], p[0]);
        const uint16_t v = LoadLe16(p);
        return MakeArgb(255, ((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
    }
    case 3: return MakeArgb(255, p[2], p[1], p[0]);
    default: return MakeArgb(p[3], p[2], p[1], p[0]);
    }
}

// The checked header and the picture's place in the file.
struct TTgaLayout {
    uint8_t type = 0;
    bool rle = false;
    int32_t width = 0, height = 0;
    int pixelBytes = 0;
    uint8_t descriptor = 0;
    uint32_t mapFirst = 0, mapLength = 0;
    int mapEntryBytes = 0;    // 0 without a colour map
    std::vector<TBpp32> map;  // colour map, entries from index 0
    size_t dataAt = 0;

    uint64_t Pixels() const { return uint64_t(width) * uint64_t(height); }
    // The most bytes the file can use: raw pixels byte for byte, run-length
    // packets at worst one header byte for each pixel.
    uint64_t MostBytes() const { return dataAt + Pixels() * uint64_t(pixelBytes + (rle ? 1 : 0)); }
};

// Checks the 18-byte header and lays the file out from it, the colour map
// not yet read; false, with the reason, for a file no reader here takes.
bool ParseTgaHeader(const uint8_t* f, TTgaLayout& t)
{
    const uint8_t idLength = f[0], mapType = f[1];
    t.type = f[2] & 7;
    t.rle = (f[2] & kRle) != 0;
    if ((f[2] & ~(kRle | 7)) != 0 || t.type < kTypeMapped || t.type > kTypeGrey || mapType > 1)
        return ImageIoFail("TGA: unsupported image type");
    t.mapFirst = LoadLe16(f + 3);
    t.mapLength = LoadLe16(f + 5);
    const int mapBits = f[7];
    t.width = LoadLe16(f + 12);
    t.height = LoadLe16(f + 14);
    const int bits = f[16];
    t.descriptor = f[17];
    if (!IsImageSizeAllowed(t.width, t.height)) return ImageIoFail("TGA: the picture size is out of range");
    const bool pixelBitsOk = t.type == kTypeMapped ? bits == 8
                             : t.type == kTypeGrey ? (bits == 8 || bits == 16)
                                                   : (bits == 15 || bits == 16 || bits == 24 || bits == 32);
    if (!pixelBitsOk) return ImageIoFail("TGA: unsupported pixel depth");
    t.pixelBytes = (bits + 7) / 8;
    t.dataAt = kHeaderBytes + size_t{idLength};
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return ImageIoFail("TGA: unsupported colour map");
        t.mapEntryBytes = (mapBits + 7) / 8;
        t.dataAt += size_t{t.mapLength} * t.mapEntryBytes;
    } else if (t.type == kTypeMapped) {
        return ImageIoFail("TGA: the colour map is missing");
    }
    return true;
}

bool ParseTga(const uint8_t* f, size_t size, TTgaLayout& t)
{
    if (size < kHeaderBytes) return ImageIoFail("TGA: the file is too short");
    if (!ParseTgaHeader(f, t)) return false;
    if (t.dataAt > size) return ImageIoFail("TGA: the colour map passes the end of the file");
    if (t.type == kTypeMapped) {
        // Indices are 8 bits: entries past 255 are never used.
        const uint8_t* entries = f + t.dataAt - size_t{t.mapLength} * t.mapEntryBytes;
        t.map.assign(256, 0xFF000000u);
        for (uint32_t i = 0; i < t.mapLength && t.mapFirst + i < 256; ++i)
            t.map[t.mapFirst + i] = Unpack(entries + i * t.mapEntryBytes, t.mapEntryBytes, false);
    }
    // The pixels must be in the file before the picture is made: raw pixels
    // byte for byte, a run-length packet at most 128 pixels for its 2 bytes.
    const uint64_t pixels = t.Pixels(), left = size - t.dataAt;
    if (t.rle ? pixels > left / 2 * kMaxPacket : pixels * uint64_t(t.pixelBytes) > left)
        return ImageIoFail("TGA: the pixels pass the end of the file");
    return true;
}

// Stores file pixel number n (in stored order) into the picture.
class CTgaPlacer {
public:
    CTgaPlacer(CImage32& picture, const TTgaLayout& t)
        : picture(picture), layout(t), mirrorX((t.descriptor & kRightToLeft) != 0),
          flipY((t.descriptor & kTopToBottom) == 0)
    {
    }
    void Put(size_t n, const uint8_t* p)
    {
        int32_t x = static_cast<int32_t>(n % static_cast<size_t>(layout.width));
        int32_t y = static_cast<int32_t>(n / static_cast<size_t>(layout.width));
        if (mirrorX) x = layout.width - 1 - x;
        if (flipY) y = layout.height - 1 - y;
        const TBpp32 c =
            layout.type == kTypeMapped ? layout.map[p[0]] : Unpack(p, layout.pixelBytes, layout.type == kTypeGrey);
        picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(layout.width) + static_cast<size_t>(x)] = c;
    }

private:
    CImage32& picture;
    const TTgaLayout& layout;
    bool mirrorX, flipY;
};

bool DecodeTga(const uint8_t* f, size_t size, const TTgaLayout& t, CImage32& picture)
{
    const size_t count = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
    const size_t bytes = static_cast<size_t>(t.pixelBytes);
    CTgaPlacer placer(picture, t);
    size_t at = t.dataAt;
    if (!t.rle) {
        if (count * bytes > size - at) return ImageIoFail("TGA: the pixels pass the end of the file");
        for (size_t n = 0; n < count; ++n, at += bytes) placer.Put(n, f + at);
        return true;
    }
    for (size_t n = 0; n < count;) {
        if (at >= size) return ImageIoFail("TGA: the pixels pass the end of the file");
        const uint8_t header = f[at++];
        const size_t run = (header & 0x7F) + 1u;
        if (run > count - n) return ImageIoFail("TGA: a packet passes the end of the picture");
        const bool repeat = (header & 0x80) != 0;
        const size_t need = repeat ? bytes : run * bytes;
        if (need > size - at) return ImageIoFail("TGA: the pixels pass the end of the file");
        for (size_t k = 0; k < run; ++k) placer.Put(n + k, f + at + (repeat ? 0 : k * bytes));
        at += need;
        n += run;
    }
    return true;
}

// Appends one row as run-length packets of 32-bit pixels.
void EncodeRow(const TBpp32* row, int32_t width, std::vector<uint8_t>& out)
{
    int32_t x = 0;
    auto put = [&out](TBpp32 c) {
        const uint8_t b[4] = {BlueOf(c), GreenOf(c), RedOf(c), AlphaOf(c)};
        out.insert(out.end(), b, b + 4);
    };
    while (x < width) {
        int32_t run = 1;
        while (x + run < width && run < kMaxPacket && row[x + run] == row[x]) ++run;
        if (run > 1) {
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            put(row[x]);
            x += run;
            continue;
        }
        // Literal pixels up to the next pair of equal ones.
        int32_t n = 1;
        while (x + n < width && n < kMaxPacket && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
        out.push_back(static_cast<uint8_t>(n - 1));
        for (int32_t k = 0; k < n; ++k) put(row[x + k]);
        x += n;
    }
}

}  // namespace

bool LoadTgaImage32(CImage32& picture, const std::string& path)
{
    // The header is read and checked first, then no more of the file than
    // the picture can use.
    TTgaLayout layout;
    {
        CFileSeek head;
        uint8_t h[kHeaderBytes];
        if (!head.OpenRead(path)) return ImageIoFail("TGA: the file cannot be read");
        if (head.GetFileSize() < kHeaderBytes || !head.Read(h, kHeaderBytes))
            return ImageIoFail("TGA: the file is too short");
        if (!ParseTgaHeader(h, layout)) return false;
    }
    CFileRead file;
    if (!file.LoadFirst(path, layout.MostBytes())) return ImageIoFail("TGA: the file cannot be read");
    const size_t size = static_cast<size_t>(file.size);
    if (!ParseTga(file.data, size, layout)) return false;
    if (!picture.Create(layout.width, layout.height)) return ReportOutOfMemory(layout.width, layout.height);
    return DecodeTga(file.data, size, layout, picture);
}

bool SaveTgaImage32(const CImage32& picture, const std::string& path)
{
    if (!picture.pixels || !IsImageSizeAllowed(picture.width, picture.height) || picture.width > 0xFFFF)
        return ImageIoFail("TGA: the picture size is out of range");
    uint8_t header[kHeaderBytes] = {};
    header[2] = kTypeTrueColour | kRle;
    StoreLe16(header + 12, static_cast<uint16_t>(picture.width));
    StoreLe16(header + 14, static_cast<uint16_t>(picture.height));
    header[16] = 32;
    header[17] = kDescriptorTopLeft;
    CFileSeek file;
    if (!file.OpenWriteReplacing(path)) return ImageIoFail("TGA: the file cannot be created");
    bool ok = file.Write(header, kHeaderBytes);
    std::vector<uint8_t> packets;
    packets.reserve(static_cast<size_t>(picture.width) * 5 + 8);
    for (int32_t y = 0; ok && y < picture.height; ++y) {
        packets.clear();
        EncodeRow(picture.GetPixelAddress(0, y), picture.width, packets);
        ok = file.Write(packets.data(), static_cast<int32_t>(packets.size()));
    }
    uint8_t footer[26] = {};
    std::memcpy(footer + 8, kFooterSignature, sizeof kFooterSignature);
    ok = ok && file.Write(footer, sizeof footer);
    if (!(ok && file.Commit())) return ImageIoFail("TGA: the file could not be written");
    return true;
}

}  // namespace vorn
