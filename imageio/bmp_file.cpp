#include "imageio/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/binary_file.h"
#include "foundation/bit_ops.h"
#include "foundation/byte_order.h"
#include "foundation/dib.h"
#include "foundation/numeric.h"
#include "foundation/pixel.h"
#include "foundation/pixel_rules.h"
#include "imageio/bmp_rle.h"
#include "imageio/image_io_status.h"
#include "imageio/tile_rows_io.h"
#include "platform/memory_status.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
// The core form of the information header (Windows 2, OS/2 1).
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int kCoreHeadersSize = kFileHeaderSize + kCoreHeaderSize;
constexpr uint16_t kBmpType = 0x4D42;  // "BM"

// The largest information header a bitmap file carries (the fifth
// version's); the headers' own bytes are read before anything they declare.
constexpr uint32_t kMaxInfoHeaderSize = 124;

// A BMP file read as far as its headers declare, its layout checked by the
// DIB parser: the rows lie inside the file, at the file header's pixel
// offset when that one is plausible, else right after the palette.
struct TBmpFile {
    CFileRead file;
    CMemoryImage layout;
    bool compressed = false;
};

// The bytes of the file its headers declare, from its first 54 bytes and
// its size; 0 when they declare nothing a reader here takes (the reason is
// then set).
uint64_t DeclaredFileBytes(const uint8_t* h, uint64_t fileSize)
{
    uint64_t rows = 0;
    const uint64_t dib = DibDeclaredBytes(h + kFileHeaderSize, &rows);
    if (dib == 0 || LoadLe32(h + kFileHeaderSize) > kMaxInfoHeaderSize) {
        ImageIoFail("BMP: unsupported or damaged bitmap header");
        return 0;
    }
    const int32_t height = static_cast<int32_t>(LoadLe32(h + 22));
    if (!IsImageSizeAllowed(LoadLe32(h + 18), height < 0 ? -int64_t{height} : height)) {
        ImageIoFail("BMP: the picture size is out of range");
        return 0;
    }
    const uint64_t offset = LoadLe32(h + 10);
    const uint64_t afterPalette = kFileHeaderSize + dib;
    return offset >= kHeadersSize && offset + rows <= fileSize ? std::max(afterPalette, offset + rows) : afterPalette;
}

bool OpenBmp(const std::string& path, TBmpFile& bmp)
{
    uint8_t h[kHeadersSize];
    uint64_t fileSize = 0;
    {
        CFileSeek head;
        if (!head.OpenRead(path)) return ImageIoFail("BMP: the file cannot be read");
        fileSize = static_cast<uint64_t>(std::max<int64_t>(head.GetFileSize(), 0));
        if (fileSize < kHeadersSize || !head.Read(h, kHeadersSize) || LoadLe16(h) != kBmpType)
            return ImageIoFail("BMP: not a bitmap file");
    }
    const uint64_t declared = DeclaredFileBytes(h, fileSize);
    if (declared == 0) return false;
    if (!bmp.file.LoadFirst(path, declared)) return ImageIoFail("BMP: the file cannot be read");
    const uint8_t* data = bmp.file.data;
    const size_t size = static_cast<size_t>(bmp.file.size);
    if (size < kHeadersSize || LoadLe16(data) != kBmpType) return ImageIoFail("BMP: not a bitmap file");
    CDIB dib(data + kFileHeaderSize, size - kFileHeaderSize);
    // The headers were taken above, so a file shorter than they declare
    // was cut short (an interrupted copy or download).
    if (!dib.IsValid())
        return ImageIoFail(size < declared ? "BMP: the pixel rows pass the end of the file"
                                           : "BMP: unsupported or damaged bitmap header");
    if (!IsImageSizeAllowed(dib.width, dib.height)) return ImageIoFail("BMP: the picture size is out of range");
    bmp.layout = dib;
    bmp.compressed = LoadLe32(data + kFileHeaderSize + 16) != 0;
    const uint64_t offset = LoadLe32(data + 10);
    const uint64_t rows = static_cast<uint64_t>(dib.rowBytes) * static_cast<uint64_t>(dib.height);
    if (offset >= kHeadersSize && offset + rows <= size) bmp.layout.bits = data + offset;
    return true;
}

// Row y counted from the top, whatever the stored order.
const uint8_t* RowFromTop(const CMemoryImage& layout, int32_t y)
{
    const int32_t stored = layout.topDown ? y : layout.height - 1 - y;
    return layout.bits + static_cast<size_t>(stored) * static_cast<size_t>(layout.rowBytes);
}

// The palette entry, black past the entries the file holds.
TBpp32 PaletteEntry(const CMemoryImage& layout, int index)
{
    return index < layout.colorCount ? layout.palette[index] & 0xFFFFFFu : 0u;
}

// Whether the 1-bit file's set bits are ink: not when entry 0 is darker.
bool SetBitIsInk(const CMemoryImage& layout)
{
    return !(RgbLuminance(PaletteEntry(layout, 0)) < RgbLuminance(PaletteEntry(layout, 1)));
}

// Opens a file of exactly the reader's depth and sizes the image.
template <class TTiled>
bool OpenForDepth(TBmpFile& bmp, const std::string& path, int depth, TTiled& image)
{
    if (!OpenBmp(path, bmp)) return false;
    if (bmp.layout.bitCount != depth) return ImageIoFail("BMP: the file has another depth");
    return image.Resize(bmp.layout.width, bmp.layout.height);
}

// Runs `fill(row from the top, file row)` into every image row through a row
// buffer, with progress.
template <class TTiled, class TFill>
bool FillTileRows(TTiled& image, const CMemoryImage& layout, const TProgressProc& progress, TFill fill)
{
    CTileRows<TTiled> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, image.height);
    uint32_t stamp = GetTickMs();
    for (int32_t y = 0; y < layout.height; ++y) {
        fill(rows.Data(), RowFromTop(layout, y));
        rows.Write(image, y);
        ReportProgressRows(progress, stamp, y, layout.height);
    }
    return true;
}

// Bytes of the 1-bit row's last byte that belong to the picture.
uint8_t LastByteMask(int32_t width)
{
    const int used = width & 7;
    return used ? static_cast<uint8_t>((1u << used) - 1) : 0xFF;
}

}  // namespace

bool ProbeBmpFile(const std::string& path, int* bitsPerPixel, bool* compressed)
{
    CFileSeek f;
    uint8_t h[kHeadersSize];
    if (!f.OpenRead(path) || !f.Read(h, kHeadersSize)) return ImageIoFail("BMP: the file cannot be read");
    if (LoadLe16(h) != kBmpType) return ImageIoFail("BMP: not a bitmap file");
    *bitsPerPixel = LoadLe16(h + 28);
    *compressed = LoadLe32(h + 30) != 0;
    const int bits = *bitsPerPixel;
    return !*compressed && (bits == 1 || bits == 8 || bits == 24);
}

bool LoadBmpTile32(CImageTile32& image, const std::string& path, const TProgressProc& progress)
{
    TBmpFile bmp;
    if (!OpenForDepth(bmp, path, 24, image)) return false;
    const int32_t w = bmp.layout.width;
    return FillTileRows(image, bmp.layout, progress, [w](TBpp32* out, const uint8_t* p) {
        for (int32_t x = 0; x < w; ++x, p += 3) out[x] = MakeArgb(255, p[2], p[1], p[0]);
    });
}

bool LoadBmpTile8(CImageTile8& image, const std::string& path, const TProgressProc& progress)
{
    TBmpFile bmp;
    if (!OpenForDepth(bmp, path, 8, image)) return false;
    uint8_t ink[256];
    for (int i = 0; i < 256; ++i) ink[i] = static_cast<uint8_t>(255 - RgbAverage(PaletteEntry(bmp.layout, i)));
    const int32_t w = bmp.layout.width;
    return FillTileRows(image, bmp.layout, progress, [&ink, w](uint8_t* out, const uint8_t* p) {
        for (int32_t x = 0; x < w; ++x) out[x] = ink[p[x]];
    });
}

bool LoadBmpTile1(CImageTile1& image, const std::string& path, const TProgressProc& progress)
{
    TBmpFile bmp;
    if (!OpenForDepth(bmp, path, 1, image)) return false;
    const uint8_t flip = SetBitIsInk(bmp.layout) ? 0x00 : 0xFF;
    const int32_t bytes = (bmp.layout.width + 7) / 8;
    const uint8_t lastMask = LastByteMask(bmp.layout.width);
    return FillTileRows(image, bmp.layout, progress, [=](uint8_t* out, const uint8_t* p) {
        for (int32_t i = 0; i < bytes; ++i) {
            uint8_t b = static_cast<uint8_t>(p[i] ^ flip);
            ReverseBits8(b);
            out[i] = b;
        }
        out[bytes - 1] &= lastMask;
    });
}

namespace {

// The compression codes of the run-length coded bitmaps, each with its one
// depth, and of bit-field masks.
constexpr uint32_t kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

// The depth of a run-length coded bitmap from its first 54 bytes; 0 for any
// other bitmap.
int RleDepth(const uint8_t* h)
{
    const uint32_t compression = LoadLe32(h + 30);
    const int bits = LoadLe16(h + 28);
    if (compression == kBiRle8 && bits == 8) return 8;
    if (compression == kBiRle4 && bits == 4) return 4;
    return 0;
}

// One channel of 16- or 32-bit pixels: the run of set bits of its mask,
// scaled to 8 bits by shifting as the system's own conversion does (five
// bits of 31 give 248, ten bits keep their top eight). An empty mask gives 0.
class CPixelChannel {
public:
    explicit CPixelChannel(uint32_t mask)
    {
        if (mask == 0) return;
        while (!((mask >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    }
    uint32_t Of(uint32_t pixel) const
    {
        if (bits == 0) return 0;
        const uint32_t v = static_cast<uint32_t>((uint64_t{pixel} >> shift) & ((uint64_t{1} << bits) - 1));
        return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
    }

private:
    int shift = 0, bits = 0;
};

// The red, green and blue channels of a 16- or 32-bit file: its own bit
// fields, which follow a 40-byte header and open any larger one (so both lie
// at byte 54 of the file, checked there by the DIB parser), or the system's
// plain forms: 5-5-5 at 16 bits, 8-8-8 at 32.
struct TPixelMasks {
    TPixelMasks(const uint8_t* file, int bits)
        : red(Mask(file, bits, 0)), green(Mask(file, bits, 1)), blue(Mask(file, bits, 2))
    {
    }
    TBpp32 Colour(uint32_t pixel) const { return MakeArgb(255, red.Of(pixel), green.Of(pixel), blue.Of(pixel)); }

    static uint32_t Mask(const uint8_t* file, int bits, int channel)
    {
        static const uint32_t kPlain16[3] = {0x7C00, 0x03E0, 0x001F}, kPlain32[3] = {0xFF0000, 0xFF00, 0xFF};
        if (LoadLe32(file + 30) == kBiBitfields) return LoadLe32(file + kHeadersSize + 4 * channel);
        return bits == 16 ? kPlain16[channel] : kPlain32[channel];
    }
    CPixelChannel red, green, blue;
};

// A run-length coded bitmap (bottom-up, as the format has it) as an opaque
// picture; pixels no code reaches are black.
bool LoadRleBmp(CImage32& picture, const std::string& path)
{
    CFileRead file;
    if (!file.Load(path)) return ImageIoFail("BMP: the file cannot be read");
    const uint8_t* f = file.data;
    const size_t size = static_cast<size_t>(file.size);
    if (size < kHeadersSize) return ImageIoFail("BMP: not a bitmap file");
    const uint32_t headerSize = LoadLe32(f + kFileHeaderSize);
    const int32_t width = static_cast<int32_t>(LoadLe32(f + 18)), height = static_cast<int32_t>(LoadLe32(f + 22));
    const uint32_t used = LoadLe32(f + 46);
    const int bits = RleDepth(f);
    const uint64_t colours = used == 0 ? 1u << bits : used;
    const uint64_t paletteAt = uint64_t{kFileHeaderSize} + headerSize, pixelsAt = LoadLe32(f + 10);
    if (headerSize < kInfoHeaderSize || headerSize > kMaxInfoHeaderSize || colours > 256 ||
        paletteAt + 4 * colours > size || pixelsAt < paletteAt || pixelsAt > size)
        return ImageIoFail("BMP: unsupported or damaged bitmap header");
    if (!IsImageSizeAllowed(width, height)) return ImageIoFail("BMP: the picture size is out of range");
    // A few bytes of codes stand for a picture of any size: it is held to
    // the memory the system can give before it is made.
    if (uint64_t{4} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height) >= GetAvailableMemoryBytes() ||
        !picture.Create(width, height))
        return ReportOutOfMemoryAloud(width, height);
    TBpp32 table[256];
    for (uint32_t i = 0; i < 256; ++i) table[i] = 0xFF000000u | (i < colours ? LoadLe32(f + paletteAt + 4 * i) : 0u);
    picture.Fill(0xFF000000u);
    if (!DecodeBmpRle(f + pixelsAt, size - pixelsAt, bits, table, picture))
        return ImageIoFail("BMP: the pixel rows pass the end of the file");
    return true;
}

// The rows of an uncompressed file, laid out, as an opaque picture.
bool DecodeBmpRows(const TBmpFile& bmp, CImage32& picture)
{
    const CMemoryImage& layout = bmp.layout;
    if (!picture.Create(layout.width, layout.height)) return ReportOutOfMemoryAloud(layout.width, layout.height);
    TBpp32 table[256];
    for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | PaletteEntry(layout, i);
    const int bits = layout.bitCount;
    if (bits <= 8) {
        // Palette indices, the leftmost pixel in the high bits of a byte.
        const int mask = (1 << bits) - 1;
        for (int32_t y = 0; y < layout.height; ++y) {
            const uint8_t* p = RowFromTop(layout, y);
            TBpp32* out = picture.GetPixelAddress(0, y);
            for (int32_t x = 0; x < layout.width; ++x) {
                const int bit = x * bits;
                out[x] = table[(p[bit >> 3] >> (8 - bits - (bit & 7))) & mask];
            }
        }
        return true;
    }
    // 16, 24 and 32 bits; a bitmap file's fourth byte is no alpha.
    if (bits == 24) {
        for (int32_t y = 0; y < layout.height; ++y) {
            const uint8_t* p = RowFromTop(layout, y);
            TBpp32* out = picture.GetPixelAddress(0, y);
            for (int32_t x = 0; x < layout.width; ++x, p += 3) out[x] = MakeArgb(255, p[2], p[1], p[0]);
        }
        return true;
    }
    const TPixelMasks masks(bmp.file.data, bits);
    for (int32_t y = 0; y < layout.height; ++y) {
        const uint8_t* p = RowFromTop(layout, y);
        TBpp32* out = picture.GetPixelAddress(0, y);
        for (int32_t x = 0; x < layout.width; ++x)
            out[x] = masks.Colour(bits == 16 ? LoadLe16(p + 2 * x) : LoadLe32(p + 4 * x));
    }
    return true;
}

// A file of the core form (Windows 2 and OS/2 1), from its first bytes `h`:
// a 12-byte header of 16-bit sides, rows bottom-up and uncompressed at 1, 4,
// 8 or 24 bits, a palette of 3-byte entries (blue, green, red). The rows lie
// at the file header's offset when they fit there, with as many entries as
// lie before it (entries missing read black); else right after a full
// palette.
bool OpenCoreBmp(const std::string& path, const uint8_t* h, TBmpFile& bmp)
{
    const int32_t width = LoadLe16(h + 18), height = LoadLe16(h + 20);
    const int bits = LoadLe16(h + 24);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return ImageIoFail("BMP: unsupported or damaged bitmap header");
    if (!IsImageSizeAllowed(width, height)) return ImageIoFail("BMP: the picture size is out of range");
    const int colours = bits <= 8 ? 1 << bits : 0;
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32 * 4;
    const uint64_t rows = rowBytes * static_cast<uint64_t>(height);
    const uint64_t afterPalette = kCoreHeadersSize + 3ull * static_cast<uint64_t>(colours);
    uint64_t pixelsAt = LoadLe32(h + 10);
    if (!bmp.file.LoadFirst(path, std::max(pixelsAt, afterPalette) + rows))
        return ImageIoFail("BMP: the file cannot be read");
    const uint64_t size = static_cast<uint64_t>(bmp.file.size);
    if (pixelsAt < kCoreHeadersSize || pixelsAt + rows > size) pixelsAt = afterPalette;
    if (pixelsAt + rows > size) return ImageIoFail("BMP: the pixel rows pass the end of the file");
    CMemoryImage& layout = bmp.layout;
    layout.width = width;
    layout.height = height;
    layout.bitCount = bits;
    layout.colorCount = static_cast<int32_t>(std::min<uint64_t>(colours, (pixelsAt - kCoreHeadersSize) / 3));
    const uint8_t* entry = bmp.file.data + kCoreHeadersSize;
    for (int i = 0; i < layout.colorCount; ++i, entry += 3)
        layout.palette[i] = entry[0] | (entry[1] << 8) | (entry[2] << 16);
    layout.bits = bmp.file.data + pixelsAt;
    layout.rowBytes = static_cast<int32_t>(rowBytes);
    layout.topDown = false;
    return true;
}

}  // namespace

bool LoadBmpImage32(CImage32& picture, const std::string& path)
{
    uint8_t h[kHeadersSize] = {};
    {
        CFileSeek head;
        if (!head.OpenRead(path)) return ImageIoFail("BMP: the file cannot be read");
        // A file of the core form may be shorter than the longer headers.
        const int64_t size = head.GetFileSize();
        if (size < kCoreHeadersSize || !head.Read(h, static_cast<int32_t>(std::min<int64_t>(size, kHeadersSize))) ||
            LoadLe16(h) != kBmpType)
            return ImageIoFail("BMP: not a bitmap file");
    }
    if (LoadLe32(h + kFileHeaderSize) == kCoreHeaderSize) {
        TBmpFile bmp;
        return OpenCoreBmp(path, h, bmp) && DecodeBmpRows(bmp, picture);
    }
    if (RleDepth(h) != 0) return LoadRleBmp(picture, path);
    TBmpFile bmp;
    return OpenBmp(path, bmp) && DecodeBmpRows(bmp, picture);
}

namespace {

// The writers' common frame: headers, palette, then each row from the
// bottom built by `fill(image row, file row)` into a zeroed stride buffer.
template <class TFill>
bool WriteBmp(const std::string& path, int32_t width, int32_t height, int bits, int colours,
              const uint32_t* palette, const TProgressProc& progress, TFill fill)
{
    if (!IsImageSizeAllowed(width, height)) return ImageIoFail("BMP: the picture size is out of range");
    int stride = 0, pad = 0;
    CalcRowStride(width * bits, &stride, &pad);
    const uint32_t offset = kHeadersSize + 4u * static_cast<uint32_t>(colours);
    const uint32_t imageBytes = static_cast<uint32_t>(stride) * static_cast<uint32_t>(height);
    uint8_t h[kHeadersSize] = {};
    StoreLe16(h, kBmpType);
    StoreLe32(h + 2, offset + imageBytes);
    StoreLe32(h + 10, offset);
    StoreLe32(h + 14, kInfoHeaderSize);
    StoreLe32(h + 18, static_cast<uint32_t>(width));
    StoreLe32(h + 22, static_cast<uint32_t>(height));
    StoreLe16(h + 26, 1);
    StoreLe16(h + 28, static_cast<uint16_t>(bits));
    StoreLe32(h + 34, bits == 1 ? 0 : imageBytes);
    StoreLe32(h + 46, static_cast<uint32_t>(colours));
    StoreLe32(h + 50, static_cast<uint32_t>(colours));
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[static_cast<size_t>(stride)]());
    if (!row) return ReportOutOfMemory(width, 1);
    CFileSeek f;
    if (!f.OpenWriteReplacing(path)) return ImageIoFail("BMP: the file cannot be created");
    bool ok = f.Write(h, kHeadersSize);
    for (int i = 0; ok && i < colours; ++i) ok = f.WriteValue(palette[i], 4);
    uint32_t stamp = GetTickMs();
    for (int32_t y = height - 1; ok && y >= 0; --y) {
        fill(y, row.get());
        // A cancel stops the save before it replaces the old file.
        ok = f.Write(row.get(), stride) && ReportProgressRows(progress, stamp, height - 1 - y, height);
    }
    if (!(ok && f.Commit())) return ImageIoFail("BMP: the file could not be written");
    return true;
}

// 24-bit row bytes of 32-bit pixels laid over white.
void EncodeRow24(const TBpp32* pixels, int32_t width, uint8_t* out)
{
    for (int32_t x = 0; x < width; ++x, out += 3) {
        TBpp32 c = pixels[x];
        FlattenOntoWhite(c);
        out[0] = BlueOf(c);
        out[1] = GreenOf(c);
        out[2] = RedOf(c);
    }
}

}  // namespace

bool SaveBmpTile32(const CImageTile32& image, const std::string& path, const TProgressProc& progress)
{
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    return WriteBmp(path, image.width, image.height, 24, 0, nullptr, progress, [&](int32_t y, uint8_t* out) {
        EncodeRow24(rows.Read(image, y), image.width, out);
    });
}

bool SaveBmpImage32(const CImage32& picture, const std::string& path, const TProgressProc& progress)
{
    return WriteBmp(path, picture.width, picture.height, 24, 0, nullptr, progress, [&](int32_t y, uint8_t* out) {
        EncodeRow24(picture.GetPixelAddress(0, y), picture.width, out);
    });
}

bool SaveBmpTile8(const CImageTile8& image, const std::string& path, const TProgressProc& progress)
{
    uint32_t ramp[256];
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = i | (i << 8) | (i << 16);
    CTileRows<CImageTile8> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    return WriteBmp(path, image.width, image.height, 8, 256, ramp, progress, [&](int32_t y, uint8_t* out) {
        const uint8_t* ink = rows.Read(image, y);
        for (int32_t x = 0; x < image.width; ++x) out[x] = static_cast<uint8_t>(255 - ink[x]);
    });
}

bool SaveBmpTile1(const CImageTile1& image, const std::string& path, const TProgressProc& progress)
{
    static const uint32_t kBlackWhite[2] = {0x000000u, 0xFFFFFFu};
    CTileRows<CImageTile1> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    const int32_t bytes = (image.width + 7) / 8;
    const uint8_t lastMask = LastByteMask(image.width);
    return WriteBmp(path, image.width, image.height, 1, 2, kBlackWhite, progress, [&](int32_t y, uint8_t* out) {
        const uint8_t* bits = rows.Read(image, y);
        for (int32_t i = 0; i < bytes; ++i) {
            // Ink is index 0 (black); the pixels past the right edge stay 0.
            uint8_t b = static_cast<uint8_t>(~bits[i] & (i == bytes - 1 ? lastMask : 0xFF));
            ReverseBits8(b);
            out[i] = b;
        }
    });
}

}  // namespace vorn
