/*
 * Reads, writes, fills, compares and blends images packed eight pixels to a byte. Single-pixel and
 * single-byte access goes through ByteAddress, whose null answer makes reads outside the image
 * give 0 and writes there do nothing. Rectangle fills clip first and then work row by row, while
 * the whole-image operations run over the buffer as plain bytes.
 */
#include "foundation/image1.h"

#include <algorithm>
#include <cstring>

#include "foundation/bit_ops.h"
#include "foundation/image_blit.h"
#include "foundation/row_ops1.h"

namespace vorn {

uint8_t* CImage1::GetRowAddress(int32_t y) const
{
    // As unsigned, a negative y becomes larger than any height, so one comparison rejects both
    // ends.
    if (!bits || static_cast<uint32_t>(y) >= static_cast<uint32_t>(height)) return nullptr;
    return bits + static_cast<size_t>(y) * static_cast<size_t>(stride);
}

uint8_t* CImage1::ByteAddress(int32_t x, int32_t y) const
{
    if (!bits || !Inside(x, y)) return nullptr;
    return GetRowAddress(y) + x / 8;
}

// Pixel 13 gives byte 1 and bit 5; on a null result `bit` keeps its old value.
uint8_t* CImage1::GetBitAddress(int32_t x, int32_t y, int& bit) const
{
    uint8_t* p = ByteAddress(x, y);
    if (p) bit = x & 7;
    return p;
}

void CImage1::SetPixel(int32_t x, int32_t y, TBpp1 value)
{
    if (uint8_t* p = ByteAddress(x, y)) {
        uint8_t mask = static_cast<uint8_t>(1u << (x & 7));
        *p = static_cast<uint8_t>((value & 1) ? (*p | mask) : (*p & ~mask));
    }
}

// Replaces all eight pixels that share the byte: x = 13 writes pixels 8 to 15.
void CImage1::SetByte(int32_t x, int32_t y, uint8_t byte)
{
    if (uint8_t* p = ByteAddress(x, y)) *p = byte;
}

void CImage1::PlotIfOpaque(int32_t x, int32_t y, TBpp1 value, int alpha)
{
    if (alpha >= 128) SetPixel(x, y, value);
}

TBpp1 CImage1::GetPixel(int32_t x, int32_t y) const
{
    const uint8_t* p = ByteAddress(x, y);
    return p ? static_cast<TBpp1>((*p >> (x & 7)) & 1) : 0;
}

uint8_t CImage1::GetByte(int32_t x, int32_t y) const
{
    const uint8_t* p = ByteAddress(x, y);
    return p ? *p : 0;
}

int CImage1::GetCoverage2x2(int32_t x, int32_t y) const
{
    const TBitTables& t = GetBitTables();
    int set = 0;
    // A row outside the image adds nothing. An odd x can lose its right neighbour, as at x = 7 the
    // shift leaves one bit of the byte.
    for (int32_t row = y; row <= y + 1; ++row)
        if (const uint8_t* p = ByteAddress(x, row)) set += static_cast<int>(t.bitPairCount[(*p >> (x & 7)) & 3]);
    return std::min(255, set * 64);
}

void CImage1::FillAll(int flag)
{
    if (bits) std::memset(bits, flag ? 0xFF : 0x00, BufferBytes());
}

// Only the lowest bit counts here, so Fill(2) clears the image where FillAll(2) sets it.
void CImage1::Fill(int value) { FillAll(value & 1); }

bool CImage1::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int mode)
{
    NRECT r(x, y, w, h);
    if (!bits || !ClipRectToSize(Size(), r)) return false;
    for (int32_t row = r.y; row < r.y + r.height; ++row)
        FillBitSpan(GetRowAddress(row), r.x, r.width, mode == 1 ? 1 : 0, kBitCopy);
    return true;
}

bool CImage1::CopyFrom(const CImage1& source)
{
    // The whole buffer, padding bits included: a copy then equals its source
    // under Equals, and no uninitialised padding is left behind.
    if (&source == this) return bits != nullptr;
    // A source without memory gives false, but only after this image has taken on its size.
    if (!Create(source.width, source.height) || !source.bits) return false;
    std::memcpy(bits, source.bits, BufferBytes());
    return true;
}

// An image without memory passes for either value. Setting each pixel of a 10-pixel-wide image
// with SetPixel leaves the padding as it was, and the padding is compared too.
bool CImage1::IsAll(int value) const
{
    return !bits || AllBytesEqual(bits, BufferBytes(), (value & 1) ? 0xFF : 0x00);
}

bool CImage1::IsUniform(int& value) const
{
    value = GetPixel(0, 0);
    return IsAll(value);
}

bool CImage1::Equals(const CImage1& other) const
{
    if (width != other.width || height != other.height) return false;
    // With at least one pointer null, this is true only if both are.
    if (!bits || !other.bits) return bits == other.bits;
    return std::memcmp(bits, other.bits, BufferBytes()) == 0;
}

bool BlendImage1(CImage1& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage1& src, int32_t sx,
                 int32_t sy, int32_t w, int32_t h)
{
    return BlitRows(dst, dx, dy, src, sx, sy, w, h, [&desc](const uint8_t* s, int x, uint8_t* d, int tx, int n) {
        BlendRow1(&desc, s, x, d, tx, n);
    });
}

bool BlendImage1(CImage1& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage1& src)
{
    return BlendImage1(dst, desc, dx, dy, src, 0, 0, src.width, src.height);
}

}  // namespace vorn
