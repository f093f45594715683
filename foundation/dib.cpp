/*
 * Reads packed bitmaps into the program's image types and writes a 32-bit image back out as one.
 * The CDIB constructor runs Parse once: ReadDibShape vets the header fields, DibBits finds the
 * rows, and the members are filled in only after the last row is known to fit. The conversions
 * rely on those members, refuse to run while valid is false, and reach pixels through Row, which
 * hides the stored row order. ToImage32 loops over ReadRow32, so both follow the same depth rules.
 */
#include "foundation/dib.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/bit_ops.h"
#include "foundation/byte_order.h"
#include "foundation/debug_assert.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/pixel.h"

namespace vorn {

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kInfoHeaderSize = 40;
// Largest side accepted: far above any canvas, and small enough that row
// arithmetic stays in range.
constexpr int32_t kMaxSide = 1 << 20;

}  // namespace

CMemoryImage::CMemoryImage()
{
    // A grey ramp, such as 0x808080 at index 128. Parse replaces only the first colorCount
    // entries, so a pixel index beyond a short table still finds a defined colour.
    for (uint32_t i = 0; i < 256; ++i) palette[i] = i | (i << 8) | (i << 16);
}

int DibPaletteSize(const uint8_t* header)
{
    const bool core = LoadLe32(header) == 12;
    int bits = LoadLe16(header + (core ? 10 : 14));
    int count;
    if (core) {
        // The guard keeps the shift within an int; 24 bits pass it, but their 1 << 24 becomes 0 at
        // the return.
        count = bits < 31 ? 1 << bits : 0;
    } else {
        uint32_t used = LoadLe32(header + 32);
        if (used) count = used > 256 ? 0 : static_cast<int>(used);
        else count = bits <= 8 ? 1 << bits : 0;
    }
    return count > 256 ? 0 : count;
}

const uint8_t* DibBits(const uint8_t* header, size_t size, bool& is565)
{
    const uint32_t headerSize = LoadLe32(header);
    const int depth = LoadLe16(header + 14);
    const bool fields = LoadLe32(header + 16) == kBiBitfields && (depth == 16 || depth == 32);
    // Summed in 64 bits, so a size field near 4 GiB cannot wrap round and pass the check against
    // the block size.
    uint64_t offset = headerSize + 4ull * DibPaletteSize(header);
    // The masks follow a 40-byte header and are part of any larger one.
    const uint64_t maskAt = headerSize == kInfoHeaderSize ? offset : kInfoHeaderSize;
    // With no colour table, a 40-byte header has its masks at 40 and its rows at 52; a 124-byte
    // header also has masks at 40, but its rows start at 124.
    if (fields && headerSize == kInfoHeaderSize) offset += 12;
    if (offset > size || (fields && maskAt + 12 > size)) return nullptr;
    // Six green bits make 5-6-5; the five of 5-5-5 (0x03E0) lack the top one.
    if (fields && depth == 16) is565 = (LoadLe32(header + maskAt + 4) & 0x07E0) == 0x07E0;
    return header + offset;
}

namespace {

// The fields of a header that say where the rows lie and how long they are.
struct TDibShape {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // negative for rows stored from the top
    int depth = 0;
    uint64_t rowBytes = 0;
    // Widened before negating, since the lowest int32_t has no positive counterpart of its own
    // type.
    uint64_t Rows() const { return static_cast<uint64_t>(height < 0 ? -int64_t{height} : height); }
};

// Reads the shape from the first 40 bytes of a header; false for a header
// no reader here takes: a size field below 40, a side of 0 or out of range,
// another bit count or compression, or at 8 bits or fewer a colours-used
// field past 256 (read as a table, every entry would be black and a 1-bit
// picture inverted).
bool ReadDibShape(const uint8_t* header, TDibShape& shape)
{
    shape.headerSize = LoadLe32(header);
    shape.width = static_cast<int32_t>(LoadLe32(header + 4));
    shape.height = static_cast<int32_t>(LoadLe32(header + 8));
    shape.depth = LoadLe16(header + 14);
    const uint32_t compression = LoadLe32(header + 16);
    const int32_t w = shape.width, h = shape.height, depth = shape.depth;
    if (shape.headerSize < kInfoHeaderSize) return false;
    if (w < 1 || w > kMaxSide || h == 0 || h < -kMaxSide || h > kMaxSide) return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
    const bool fields = compression == kBiBitfields && (depth == 16 || depth == 32);
    if (compression != kBiRgb && !fields) return false;
    if (depth <= 8 && LoadLe32(header + 32) > 256) return false;
    // Rounds the bits up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, hence 3 words or
    // 12 bytes. The side limit caps this at 2^22 bytes, so it fits an int32_t and its product with
    // the rows stays far inside 64 bits.
    shape.rowBytes = (static_cast<uint64_t>(w) * depth + 31) / 32 * 4;
    return true;
}

}  // namespace

uint64_t DibDeclaredBytes(const uint8_t* header, uint64_t* rowsBytes)
{
    TDibShape shape;
    // A refused header leaves rowsBytes unwritten, so callers must test the result before using
    // it.
    if (!ReadDibShape(header, shape)) return 0;
    if (rowsBytes) *rowsBytes = shape.rowBytes * shape.Rows();
    // Depth needs no test here, because ReadDibShape lets bit fields through only at 16 or 32
    // bits.
    const bool fields = LoadLe32(header + 16) == kBiBitfields && shape.headerSize == kInfoHeaderSize;
    return uint64_t{shape.headerSize} + 4ull * DibPaletteSize(header) + (fields ? 12 : 0) +
           shape.rowBytes * shape.Rows();
}

int PaletteEntryLuminance(uint32_t entry)
{
    return RgbLuminance(entry);
}

CDIB::CDIB(const void* block, size_t size)
{
    valid = block && Parse(static_cast<const uint8_t*>(block), size);
}

bool CDIB::Parse(const uint8_t* block, size_t size)
{
    TDibShape shape;
    // The order matters: ReadDibShape reads 40 bytes unchecked, so the block must first be known
    // to hold them.
    if (size < kInfoHeaderSize || !ReadDibShape(block, shape) || shape.headerSize > size) return false;
    const uint32_t headerSize = shape.headerSize;
    const int depth = shape.depth;

    // A local copy, so that a block refused further down leaves the member at its default.
    bool fiveSixFive = is565;
    const uint8_t* pixels = DibBits(block, size, fiveSixFive);
    if (!pixels) return false;
    const uint64_t offset = static_cast<uint64_t>(pixels - block);
    const uint64_t rows = shape.Rows();
    // The last row must be present with its padding. Every member is still at its default here, so
    // a refused block shows a size of 0 and null bits.
    if (offset + shape.rowBytes * rows > size) return false;

    width = shape.width;
    height = static_cast<int32_t>(rows);
    topDown = shape.height < 0;
    bitCount = depth;
    rowBytes = static_cast<int32_t>(shape.rowBytes);
    colorCount = DibPaletteSize(block);
    // DibPaletteSize never gives more than 256, and DibBits has already placed the whole table
    // inside the block.
    for (int i = 0; i < colorCount; ++i) palette[i] = LoadLe32(block + headerSize + 4 * i);
    is565 = fiveSixFive;
    bits = pixels;
    return true;
}

const uint8_t* CDIB::Row(int y) const
{
    // Of 3 rows stored from the bottom, the top one (y = 0) is stored row 2.
    int stored = topDown ? y : height - 1 - y;
    return bits + static_cast<size_t>(stored) * static_cast<size_t>(rowBytes);
}

template <class TImage>
static bool Fits(const TImage& target, const CDIB& dib)
{
    return target.width == dib.width && target.height == dib.height;
}

bool CDIB::ToImage1(CImage1& target) const
{
    if (!valid || bitCount != 1 || !Fits(target, *this)) return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = Row(y);
        for (int x = 0; x < width; x += 8) {
            uint8_t byte = row[x / 8];
            ReverseBits8(byte);
            // Works on indices and ignores the palette. A stored 0x80, index 1 in the leftmost
            // pixel only, reverses to 0x01 and inverts to 0xFE: ink everywhere but the leftmost
            // pixel.
            target.SetByte(x, y, static_cast<uint8_t>(~byte));
        }
    }
    return true;
}

bool CDIB::ToImage8(CImage8& target) const
{
    if (!valid || bitCount != 8 || !Fits(target, *this)) return false;
    uint8_t ink[256];
    // Covers all 256 indices, not just colorCount, because a pixel byte may hold any value; white
    // gives 0 ink and black 255.
    for (int i = 0; i < 256; ++i) ink[i] = static_cast<uint8_t>(255 - PaletteEntryLuminance(palette[i]));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = Row(y);
        uint8_t* out = target.GetPixelAddress(0, y);
        for (int x = 0; x < width; ++x) out[x] = ink[row[x]];
    }
    return true;
}

namespace {

TBpp32 From16(uint16_t w, bool is565)
{
    // Fields are shifted up with zeros below, so a full five-bit value gives 248 and a full
    // six-bit one 252.
    const uint32_t b = (w & 0x1F) << 3;
    if (is565) return MakeArgb(255, ((w >> 11) & 0x1F) << 3, ((w >> 5) & 0x3F) << 2, b);
    return MakeArgb(255, ((w >> 10) & 0x1F) << 3, ((w >> 5) & 0x1F) << 3, b);
}

}  // namespace

bool CDIB::ToImage32(CImage32& target) const
{
    // Depth is left to ReadRow32, which refuses 1, 4 and 8 bits on the first row, before anything
    // is written.
    if (!valid || !Fits(target, *this)) return false;
    for (int y = 0; y < height; ++y)
        if (!ReadRow32(y, 0, width, target.GetPixelAddress(0, y))) return false;
    return true;
}

bool CDIB::ReadRow32(int32_t y, int32_t x, int32_t count, uint32_t* out) const
{
    if (!valid || (bitCount != 16 && bitCount != 24 && bitCount != 32)) return false;
    // Release builds do not check the span, so callers must keep it inside the row themselves.
    VORN_ASSERT(y >= 0 && y < height && x >= 0 && count >= 0 && x + count <= width);
    const uint8_t* p = Row(y);
    switch (bitCount) {
    case 16:
        for (int32_t i = 0; i < count; ++i) out[i] = From16(LoadLe16(p + 2 * (x + i)), is565);
        break;
    case 24:
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* b = p + 3 * (x + i);
            out[i] = MakeArgb(255, b[2], b[1], b[0]);
        }
        break;
    default:
        for (int32_t i = 0; i < count; ++i) out[i] = LoadLe32(p + 4 * (x + i));
        break;
    }
    return true;
}

size_t PackedDibSize(const CImage32& image)
{
    const size_t pixelBytes = static_cast<size_t>(image.width) * 4 * static_cast<size_t>(image.height);
    // The cap also lets the 32-bit image size field in PackImage32AsDib hold the pixel bytes
    // without truncation.
    if (!image.pixels || pixelBytes > UINT32_MAX - kInfoHeaderSize) return 0;
    return kInfoHeaderSize + pixelBytes;
}

void PackImage32AsDib(const CImage32& image, uint8_t* block)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(image.height);
    // The zeros matter: they leave compression as plain RGB and colours used at 0, which at 32
    // bits means no table.
    std::memset(block, 0, kInfoHeaderSize);
    StoreLe32(&block[0], kInfoHeaderSize);
    StoreLe32(&block[4], static_cast<uint32_t>(image.width));
    StoreLe32(&block[8], static_cast<uint32_t>(image.height));
    block[12] = 1;
    block[14] = 32;
    StoreLe32(&block[20], static_cast<uint32_t>(pixelBytes));
    for (int32_t y = 0; y < image.height; ++y) {
        // The positive height in the header promises bottom-up rows, so row 0 goes last. Four-byte
        // pixels need no row padding.
        uint8_t* row = &block[kInfoHeaderSize + rowBytes * static_cast<size_t>(image.height - 1 - y)];
        const TBpp32* source = image.GetPixelAddress(0, y);
        for (int32_t x = 0; x < image.width; ++x) StoreLe32(row + 4 * static_cast<size_t>(x), source[x]);
    }
}

}  // namespace vorn
