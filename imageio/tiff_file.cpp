#include "imageio/tiff_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/manga_core.h"
#include "foundation/binary_file.h"
#include "foundation/bit_ops.h"
#include "foundation/byte_order.h"
#include "foundation/pixel.h"
#include "foundation/pixel_rules.h"
#include "imageio/image_io_status.h"
#include "imageio/tile_rows_io.h"
#include "platform/memory_status.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// Tags and field types of TIFF 6.0.
enum : uint16_t {
    kTagWidth = 256,
    kTagHeight = 257,
    kTagBitsPerSample = 258,
    kTagCompression = 259,
    kTagPhotometric = 262,
    kTagFillOrder = 266,
    kTagStripOffsets = 273,
    kTagSamplesPerPixel = 277,
    kTagRowsPerStrip = 278,
    kTagStripByteCounts = 279,
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagPlanarConfig = 284,
    kTagResolutionUnit = 296,
    kTagTileOffsets = 324,
};
enum : uint16_t { kTypeShort = 3, kTypeLong = 4, kTypeRational = 5 };
enum : uint16_t { kWhiteIsZero = 0, kBlackIsZero = 1, kPhotometricRgb = 2 };
constexpr uint16_t kNoCompression = 1;
constexpr uint16_t kResolutionInch = 2;
constexpr uint16_t kResolutionCentimetre = 3;
constexpr uint16_t kLowBitFirst = 2;  // FillOrder: the leftmost bit of a byte is its lowest
constexpr int kEntryCount = 11;
constexpr uint32_t kDirectoryOffset = 8;
constexpr uint32_t kValuesOffset = 8 + 2 + kEntryCount * 12 + 4;  // 146

// ---------------------------------------------------------------- writing

// The fields in which the three written forms differ.
struct TTiffForm {
    int samples;             // 3 or 1
    int bits;                // per sample
    uint16_t photometric;
    uint32_t rowBytes;
};

// `fillBand(y, rows, out)` fills rows y .. y + rows - 1, which lie in one
// row of tiles, one after another at `out`.
template <class TFillBand>
bool WriteTiff(const std::string& path, int32_t width, int32_t height, int resolution, const TTiffForm& form,
               const TProgressProc& progress, TFillBand fillBand)
{
    if (!IsImageSizeAllowed(width, height)) return ImageIoFail("TIFF: the picture size is out of range");
    const bool rgb = form.samples == 3;
    const uint32_t bitsAt = kValuesOffset;
    const uint32_t xResAt = rgb ? bitsAt + 6 : kValuesOffset;
    const uint32_t yResAt = xResAt + 8;
    const uint32_t dataAt = yResAt + 8;  // 168 for RGB, 162 otherwise
    // The rows are filled and written a band of one tile row at a time.
    const int32_t bandRows = std::min(kTileSide, height);
    std::unique_ptr<uint8_t[]> band(new (std::nothrow) uint8_t[size_t{form.rowBytes} * bandRows]);
    if (!band) return ReportOutOfMemory(width, bandRows);

    CFileSeek f;
    if (!f.OpenWriteReplacing(path)) return ImageIoFail("TIFF: the file cannot be created");
    const uint8_t header[8] = {'I', 'I', 42, 0, kDirectoryOffset, 0, 0, 0};
    bool ok = f.Write(header, 8) && f.WriteValue(kEntryCount, 2);
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[kEntryCount] = {
        {kTagWidth, kTypeLong, 1, w},
        {kTagHeight, kTypeLong, 1, h},
        {kTagBitsPerSample, kTypeShort, static_cast<uint32_t>(form.samples), rgb ? bitsAt : uint32_t(form.bits)},
        {kTagCompression, kTypeShort, 1, kNoCompression},
        {kTagPhotometric, kTypeShort, 1, form.photometric},
        {kTagStripOffsets, kTypeLong, 1, dataAt},
        {kTagSamplesPerPixel, kTypeShort, 1, static_cast<uint32_t>(form.samples)},
        {kTagStripByteCounts, kTypeLong, 1, form.rowBytes * h},
        {kTagXResolution, kTypeRational, 1, xResAt},
        {kTagYResolution, kTypeRational, 1, yResAt},
        {kTagResolutionUnit, kTypeShort, 1, kResolutionInch},
    };
    for (const auto& e : entries) ok = ok && WriteTiffEntry(f, e.tag, e.type, e.count, e.value);
    ok = ok && f.WriteValue(0, 4);
    for (int i = 0; ok && rgb && i < 3; ++i) ok = f.WriteValue(8, 2);
    for (int i = 0; ok && i < 2; ++i) ok = f.WriteValue(static_cast<uint32_t>(resolution), 4) && f.WriteValue(1, 4);
    uint32_t stamp = GetTickMs();
    for (int32_t y = 0; ok && y < height;) {
        const int32_t rows = std::min(bandRows, height - y);
        fillBand(y, rows, band.get());
        ok = f.Write(band.get(), static_cast<int32_t>(form.rowBytes * rows));
        for (const int32_t end = y + rows; y < end; ++y) ReportProgressRows(progress, stamp, y, height);
    }
    if (!(ok && f.Commit())) return ImageIoFail("TIFF: the file could not be written");
    return true;
}

// Bytes R, G, B and 0 of a pixel, in one store where the host is
// little-endian.
inline void StoreRgbAnd0(uint8_t* out, TBpp32 c)
{
    const uint32_t bytes = RedOf(c) | (GreenOf(c) << 8) | (uint32_t{BlueOf(c)} << 16);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &bytes, 4);
#else
    StoreLe32(out, bytes);
#endif
}

// ---------------------------------------------------------------- reading

// What the reader takes from the directory.
struct TTiffLayout {
    int64_t width = 0, height = 0;
    uint32_t compression = kNoCompression;
    uint32_t photometric = kWhiteIsZero;
    uint32_t samples = 1;
    uint32_t bits = 1;  // the TIFF default
    uint32_t planar = 1;
    uint32_t rowsPerStrip = 0xFFFFFFFFu;
    std::vector<uint32_t> stripOffsets;
    std::vector<uint32_t> stripBytes;
    // The last resolution entry as stored; a denominator of 0: none.
    int32_t resolutionNumerator = 0, resolutionDenominator = 0;
    uint32_t resolutionUnit = kResolutionInch;
    uint32_t fillOrder = 1;
    int depth = 0;
    uint32_t rowBytes = 0;
};

// One directory entry as stored, with access to its values.
struct TTiffEntry {
    uint16_t tag, type;
    uint32_t count;
    const uint8_t* field;  // the 4-byte value field
};

class CTiffParser {
public:
    CTiffParser(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Parse(TTiffLayout& layout);

private:
    // The bytes of the entry's values, inside the field or at its offset;
    // null when they do not lie in the file.
    const uint8_t* Values(const TTiffEntry& e, size_t unit) const
    {
        const uint64_t bytes = uint64_t{e.count} * unit;
        if (bytes <= 4) return e.field;
        const uint64_t at = LoadLe32(e.field);
        return at + bytes <= size ? data + at : nullptr;
    }
    // Value i of a SHORT or LONG entry; false when it is missing.
    bool Number(const TTiffEntry& e, uint32_t i, uint32_t& value) const
    {
        if (i >= e.count || (e.type != kTypeShort && e.type != kTypeLong)) return false;
        const uint8_t* p = Values(e, e.type == kTypeShort ? 2 : 4);
        if (!p) return false;
        value = e.type == kTypeShort ? LoadLe16(p + 2 * i) : LoadLe32(p + 4 * i);
        return true;
    }
    bool Numbers(const TTiffEntry& e, std::vector<uint32_t>& out) const;
    void Resolution(const TTiffEntry& e, TTiffLayout& layout) const;

    const uint8_t* data;
    size_t size;
};

bool CTiffParser::Numbers(const TTiffEntry& e, std::vector<uint32_t>& out) const
{
    // A strip per row at most: more is no picture we accept.
    if (e.count == 0 || e.count > static_cast<uint32_t>(kMaxCanvasSide)) return false;
    out.resize(e.count);
    for (uint32_t i = 0; i < e.count; ++i)
        if (!Number(e, i, out[i])) return false;
    return true;
}

void CTiffParser::Resolution(const TTiffEntry& e, TTiffLayout& layout) const
{
    if (e.type != kTypeRational || e.count < 1) return;
    const uint8_t* p = Values(e, 8);
    if (!p) return;
    const int32_t numerator = static_cast<int32_t>(LoadLe32(p));
    const int32_t denominator = static_cast<int32_t>(LoadLe32(p + 4));
    if (denominator == 0 || (numerator == INT32_MIN && denominator == -1)) return;
    layout.resolutionNumerator = numerator;
    layout.resolutionDenominator = denominator;
}

// The file's resolution in dots per inch; 0 when it states none. Dots per
// centimetre are converted (a 300 dpi file stores 118.11); every other unit
// is taken as inches.
int DotsPerInch(const TTiffLayout& layout)
{
    const int32_t n = layout.resolutionNumerator, d = layout.resolutionDenominator;
    if (d == 0) return 0;
    if (layout.resolutionUnit != kResolutionCentimetre) return n / d;
    const double dpi = std::round(static_cast<double>(n) / d * 2.54);
    return static_cast<int>(std::max<double>(std::min<double>(dpi, INT_MAX), INT_MIN));
}

bool CTiffParser::Parse(TTiffLayout& layout)
{
    if (size < 8 || data[0] != 'I' || data[1] != 'I' || LoadLe16(data + 2) != 42)
        return ImageIoFail("TIFF: not a little-endian TIFF file");
    const uint64_t directory = LoadLe32(data + 4);
    if (directory < 8 || directory + 2 > size) return ImageIoFail("TIFF: the directory lies outside the file");
    const uint32_t count = LoadLe16(data + directory);
    if (directory + 2 + uint64_t{count} * 12 > size) return ImageIoFail("TIFF: the directory passes the end of the file");
    bool haveStrips = false, haveCounts = false, tiled = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + directory + 2 + 12 * i;
        const TTiffEntry e = {LoadLe16(p), LoadLe16(p + 2), LoadLe32(p + 4), p + 8};
        uint32_t v = 0;
        switch (e.tag) {
        case kTagWidth: if (Number(e, 0, v)) layout.width = v; break;
        case kTagHeight: if (Number(e, 0, v)) layout.height = v; break;
        case kTagBitsPerSample:
            // Every sample must have the same size; the first one stands for all.
            if (!Number(e, 0, layout.bits)) return ImageIoFail("TIFF: damaged bits per sample");
            for (uint32_t k = 1; k < e.count; ++k)
                if (!Number(e, k, v) || v != layout.bits) return ImageIoFail("TIFF: unequal samples");
            break;
        case kTagCompression: Number(e, 0, layout.compression); break;
        case kTagPhotometric: Number(e, 0, layout.photometric); break;
        case kTagFillOrder: Number(e, 0, layout.fillOrder); break;
        case kTagResolutionUnit: Number(e, 0, layout.resolutionUnit); break;
        case kTagSamplesPerPixel: Number(e, 0, layout.samples); break;
        case kTagRowsPerStrip: Number(e, 0, layout.rowsPerStrip); break;
        case kTagPlanarConfig: Number(e, 0, layout.planar); break;
        case kTagStripOffsets: haveStrips = Numbers(e, layout.stripOffsets); break;
        case kTagStripByteCounts: haveCounts = Numbers(e, layout.stripBytes); break;
        case kTagTileOffsets: tiled = true; break;
        case kTagXResolution:
        case kTagYResolution: Resolution(e, layout); break;
        default: break;
        }
    }
    if (layout.compression != kNoCompression) return ImageIoFail("TIFF: compressed files are not supported");
    if (!IsImageSizeAllowed(layout.width, layout.height)) return ImageIoFail("TIFF: the picture size is out of range");
    if (layout.samples == 3 && layout.bits == 8 && layout.photometric == kPhotometricRgb) layout.depth = 24;
    else if (layout.samples == 1 && layout.bits == 8 && layout.photometric <= kBlackIsZero) layout.depth = 8;
    else if (layout.samples == 1 && layout.bits == 1 && layout.photometric <= kBlackIsZero) layout.depth = 1;
    if (layout.depth == 0 || layout.planar != 1) return ImageIoFail("TIFF: unsupported kind of picture");
    // Pixels in tiles are there, only not in the strips read here.
    if (!haveStrips)
        return ImageIoFail(tiled ? "TIFF: tiled files are not supported" : "TIFF: the file holds no pixel data");
    layout.rowBytes = layout.depth == 1 ? static_cast<uint32_t>((layout.width + 7) / 8)
                                        : static_cast<uint32_t>(layout.width * layout.depth / 8);
    // Every strip's rows must lie in the file (and in its stated byte count).
    const uint64_t perStrip = std::min<uint64_t>(layout.rowsPerStrip, static_cast<uint64_t>(layout.height));
    if (perStrip == 0) return ImageIoFail("TIFF: damaged rows per strip");
    const uint64_t strips = (static_cast<uint64_t>(layout.height) + perStrip - 1) / perStrip;
    if (layout.stripOffsets.size() < strips) return ImageIoFail("TIFF: strips are missing");
    if (haveCounts && layout.stripBytes.size() < strips) return ImageIoFail("TIFF: strip sizes are missing");
    layout.rowsPerStrip = static_cast<uint32_t>(perStrip);
    for (uint64_t s = 0; s < strips; ++s) {
        const uint64_t rows = std::min<uint64_t>(perStrip, static_cast<uint64_t>(layout.height) - s * perStrip);
        const uint64_t need = rows * layout.rowBytes;
        if (layout.stripOffsets[s] + need > size || (haveCounts && layout.stripBytes[s] < need))
            return ImageIoFail("TIFF: the pixel rows pass the end of the file");
    }
    return true;
}

// Row y of a checked layout.
const uint8_t* TiffRow(const uint8_t* data, const TTiffLayout& layout, int32_t y)
{
    const uint32_t strip = static_cast<uint32_t>(y) / layout.rowsPerStrip;
    const uint32_t within = static_cast<uint32_t>(y) % layout.rowsPerStrip;
    return data + layout.stripOffsets[strip] + static_cast<size_t>(within) * layout.rowBytes;
}

// Decodes row y into the target's row at the file's depth: 24 bits as
// opaque colour, 8 bits as ink, 1 bit as packed ink bits (leftmost in the
// low bit, bits past the width clear). `lowFirst`: the file stores the bits
// of every byte in reverse order (FillOrder 2), whatever the depth.
inline uint8_t FileByte(uint8_t b, bool lowFirst)
{
    if (lowFirst) ReverseBits8(b);
    return b;
}

void DecodeRow24(const uint8_t* p, int32_t width, bool lowFirst, TBpp32* out)
{
    for (int32_t x = 0; x < width; ++x, p += 3)
        out[x] = MakeArgb(255, FileByte(p[0], lowFirst), FileByte(p[1], lowFirst), FileByte(p[2], lowFirst));
}

void DecodeRow8(const uint8_t* p, int32_t width, bool blackIsZero, bool lowFirst, uint8_t* out)
{
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t v = FileByte(p[x], lowFirst);
        out[x] = blackIsZero ? static_cast<uint8_t>(255 - v) : v;
    }
}

void DecodeRow1(const uint8_t* p, int32_t width, bool blackIsZero, bool lowFirst, uint8_t* out)
{
    const int32_t bytes = (width + 7) / 8;
    // The image keeps the leftmost pixel in the low bit, as FillOrder 2 does.
    for (int32_t i = 0; i < bytes; ++i) out[i] = FileByte(blackIsZero ? static_cast<uint8_t>(~p[i]) : p[i], !lowFirst);
    if (width & 7) out[bytes - 1] &= static_cast<uint8_t>((1u << (width & 7)) - 1);
}

// The bytes of the image a checked layout is read into: 32-bit colour,
// 8-bit ink or packed bits.
uint64_t DecodedBytes(const TTiffLayout& layout)
{
    const uint64_t rows = static_cast<uint64_t>(layout.height);
    const uint64_t width = static_cast<uint64_t>(layout.width);
    if (layout.depth == 24) return 4 * width * rows;
    return (layout.depth == 8 ? width : (width + 7) / 8) * rows;
}

// Reads and checks the whole file; `rows(layout, data)` then fills the
// target of the file's depth.
template <class TRows>
bool ReadTiff(const std::string& path, int* resolution, int* depth, TRows rows)
{
    CFileRead file;
    if (!file.Load(path)) return ImageIoFail("TIFF: the file cannot be read");
    TTiffLayout layout;
    if (!CTiffParser(file.data, static_cast<size_t>(file.size)).Parse(layout)) return false;
    // Strips may share their rows, so a file of one row can declare a
    // picture of any size: it is held to the memory the system can give
    // before it is made.
    if (DecodedBytes(layout) >= GetAvailableMemoryBytes()) return ReportOutOfMemory(layout.width, layout.height);
    if (!rows(layout, file.data)) return false;
    if (depth) *depth = layout.depth;
    if (resolution && DotsPerInch(layout) > 0) *resolution = DotsPerInch(layout);
    return true;
}

}  // namespace

bool WriteTiffEntry(CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    return file.WriteValue(tag, 2) && file.WriteValue(type, 2) && file.WriteValue(count, 4) &&
           file.WriteValue(value, 4);
}

bool SaveTiffTile32(const CImageTile32& image, int resolution, const std::string& path, const TProgressProc& progress)
{
    const uint32_t rowBytes = static_cast<uint32_t>(image.width) * 3;
    const TTiffForm form = {3, 8, kPhotometricRgb, rowBytes};
    return WriteTiff(path, image.width, image.height, resolution, form, progress,
                     [&](int32_t y, int32_t rows, uint8_t* out) {
        // Tile by tile, so that each tile is read straight through. Pixels
        // are stored as R, G, B and a byte the next pixel overwrites; the
        // last of a tile's row, whose fourth byte would land on a pixel
        // already written, byte by byte.
        TBpp32 lastIn = 0, lastOut = 0xFFFFFFFFu;  // transparent flattens to white
        const auto flattened = [&](TBpp32 c) {
            if (AlphaOf(c) == 255) return c;
            if (c != lastIn) {
                lastIn = c;
                lastOut = c;
                FlattenOntoWhite(lastOut);
            }
            return lastOut;
        };
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            const int32_t x0 = column * CImageTile32::kSide;
            const int32_t n = std::min(CImageTile32::kSide, image.width - x0);
            const CImage32* tile = image.PeekTile(column, y >> CImageTile32::kShift);
            for (int32_t i = 0; i < rows; ++i) {
                const TBpp32* p =
                    tile ? reinterpret_cast<const TBpp32*>(CImageTile32::TileRow(tile, (y + i) & CImageTile32::kMask))
                         : nullptr;
                uint8_t* o = out + size_t{rowBytes} * i + size_t{3} * x0;
                for (int32_t x = 0; x < n - 1; ++x, o += 3) StoreRgbAnd0(o, flattened(p ? p[x] : 0));
                const TBpp32 c = flattened(p ? p[n - 1] : 0);
                o[0] = RedOf(c);
                o[1] = GreenOf(c);
                o[2] = BlueOf(c);
            }
        }
    });
}

bool SaveTiffTile8(const CImageTile8& image, int resolution, const std::string& path, const TProgressProc& progress)
{
    CTileRows<CImageTile8> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    const TTiffForm form = {1, 8, kWhiteIsZero, static_cast<uint32_t>(image.width)};
    return WriteTiff(path, image.width, image.height, resolution, form, progress,
                     [&](int32_t y, int32_t count, uint8_t* out) {
        for (int32_t i = 0; i < count; ++i, out += image.width) {
            const uint8_t* p = rows.Read(image, y + i);
            std::copy(p, p + image.width, out);
        }
    });
}

bool SaveTiffTile1(const CImageTile1& image, int resolution, const std::string& path, const TProgressProc& progress)
{
    CTileRows<CImageTile1> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    const int32_t bytes = (image.width + 7) / 8;
    const TTiffForm form = {1, 1, kWhiteIsZero, static_cast<uint32_t>(bytes)};
    return WriteTiff(path, image.width, image.height, resolution, form, progress,
                     [&](int32_t y, int32_t count, uint8_t* out) {
        for (int32_t row = 0; row < count; ++row, out += bytes) {
            const uint8_t* p = rows.Read(image, y + row);
            for (int32_t i = 0; i < bytes; ++i) {
                uint8_t b = p[i];
                if (i == bytes - 1 && (image.width & 7)) b &= static_cast<uint8_t>((1u << (image.width & 7)) - 1);
                ReverseBits8(b);
                out[i] = b;
            }
        }
    });
}

namespace {

// The rows of an image being filled: a tiled image through a row buffer
// (tiles stay absent where a row segment is 0), a plain image in place.
template <class TTiled>
class CRowSink {
public:
    using TStored = typename TTiled::TStored;
    explicit CRowSink(TTiled& image) : image(image) {}
    bool Size(int32_t w, int32_t h)
    {
        if (!image.Resize(w, h)) return false;
        rows = std::make_unique<CTileRows<TTiled>>(image.gridColumns);
        return rows->IsReady();
    }
    TStored* Row(int32_t) { return rows->Data(); }
    void Put(int32_t y) { rows->Write(image, y); }

private:
    TTiled& image;
    std::unique_ptr<CTileRows<TTiled>> rows;
};

template <class TPlain>
class CPlainRowSink {
public:
    explicit CPlainRowSink(TPlain& image) : image(image) {}
    bool Size(int32_t w, int32_t h) { return image.Create(w, h); }
    void Put(int32_t) {}

protected:
    TPlain& image;
};

template <>
class CRowSink<CImage32> : public CPlainRowSink<CImage32> {
public:
    using CPlainRowSink::CPlainRowSink;
    TBpp32* Row(int32_t y) { return image.GetPixelAddress(0, y); }
};

template <>
class CRowSink<CImage8> : public CPlainRowSink<CImage8> {
public:
    using CPlainRowSink::CPlainRowSink;
    uint8_t* Row(int32_t y) { return image.GetPixelAddress(0, y); }
};

template <>
class CRowSink<CImage1> : public CPlainRowSink<CImage1> {
public:
    using CPlainRowSink::CPlainRowSink;
    uint8_t* Row(int32_t y) { return image.GetRowAddress(y); }
};

// Both readers: the image of the file's depth filled row by row.
template <class T32, class T8, class T1>
bool LoadTiffInto(T32* image32, T8* image8, T1* image1, int* resolution, int* depth, const std::string& path,
                  const TProgressProc& progress)
{
    return ReadTiff(path, resolution, depth, [&](const TTiffLayout& layout, const uint8_t* data) {
        const int32_t w = static_cast<int32_t>(layout.width), h = static_cast<int32_t>(layout.height);
        const bool inverted = layout.photometric == kBlackIsZero;
        const bool lowFirst = layout.fillOrder == kLowBitFirst;
        auto fill = [&](auto* image, auto decode) {
            if (!image) return ImageIoFail("TIFF: no image of the file's depth was given");
            CRowSink<std::remove_pointer_t<decltype(image)>> sink(*image);
            if (!sink.Size(w, h)) return ReportOutOfMemory(w, h);
            uint32_t stamp = GetTickMs();
            for (int32_t y = 0; y < h; ++y) {
                decode(TiffRow(data, layout, y), sink.Row(y));
                sink.Put(y);
                ReportProgressRows(progress, stamp, y, h);
            }
            return true;
        };
        if (layout.depth == 24)
            return fill(image32, [=](const uint8_t* p, TBpp32* out) { DecodeRow24(p, w, lowFirst, out); });
        if (layout.depth == 8)
            return fill(image8, [=](const uint8_t* p, uint8_t* out) { DecodeRow8(p, w, inverted, lowFirst, out); });
        return fill(image1, [=](const uint8_t* p, uint8_t* out) { DecodeRow1(p, w, inverted, lowFirst, out); });
    });
}

}  // namespace

bool LoadTiffTile(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* resolution, int* depth,
                  const std::string& path, const TProgressProc& progress)
{
    return LoadTiffInto(image32, image8, image1, resolution, depth, path, progress);
}

bool ReadTiffSize(const std::string& path, int64_t& width, int64_t& height)
{
    CFileSeek file;
    uint8_t header[8], count[2];
    if (!file.OpenRead(path) || !file.Read(header, 8) || header[0] != 'I' || header[1] != 'I' ||
        LoadLe16(header + 2) != 42)
        return false;
    if (!file.Seek(LoadLe32(header + 4)) || !file.Read(count, 2)) return false;
    bool haveWidth = false, haveHeight = false;
    // The last entry of a tag wins, as in the reader.
    for (uint32_t i = 0; i < LoadLe16(count); ++i) {
        uint8_t e[12];
        if (!file.Read(e, 12)) return false;
        const uint16_t tag = LoadLe16(e), type = LoadLe16(e + 2);
        if ((tag != kTagWidth && tag != kTagHeight) || LoadLe32(e + 4) == 0) continue;
        if (type != kTypeShort && type != kTypeLong) continue;
        const int64_t value = type == kTypeShort ? LoadLe16(e + 8) : LoadLe32(e + 8);
        (tag == kTagWidth ? width : height) = value;
        (tag == kTagWidth ? haveWidth : haveHeight) = true;
    }
    return haveWidth && haveHeight;
}

bool LoadTiffImage(CImage32* image32, CImage8* image8, CImage1* image1, int* resolution, int* depth,
                   const std::string& path, const TProgressProc& progress)
{
    return LoadTiffInto(image32, image8, image1, resolution, depth, path, progress);
}

}  // namespace vorn
