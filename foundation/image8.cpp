/*
 * Reads, writes, fills and tests 8-bit images and blits them onto 8-bit or 32-bit ones.
 * Single-pixel access goes through GetPixelAddress, whose null result for a position off the
 * image, or for an image without pixels, turns writes into no-ops and reads into 0. The rectangle
 * blits leave clipping to BlitRows and the pixel work to a row function that gets whole rows plus
 * a start x.
 */
#include "foundation/image8.h"

#include <cstring>

#include "foundation/coverage_rows.h"
#include "foundation/image32.h"
#include "foundation/image_blit.h"
#include "foundation/pixel_blend.h"
#include "foundation/row_ops8.h"

namespace vorn {

uint8_t* CImage8::GetPixelAddress(int32_t x, int32_t y) const
{
    if (!pixels || !Inside(x, y)) return nullptr;
    return pixels + static_cast<size_t>(y) * static_cast<size_t>(width) + x;
}

void CImage8::SetPixel(int32_t x, int32_t y, TBpp8 value)
{
    if (uint8_t* p = GetPixelAddress(x, y)) *p = value;
}

void CImage8::BlendPixel(int32_t x, int32_t y, TBpp8 value, int opacity)
{
    uint8_t* p = GetPixelAddress(x, y);
    if (!p) return;
    BlendMix8(*p, value, static_cast<uint8_t>(opacity));
}

TBpp8 CImage8::GetPixel(int32_t x, int32_t y) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    return p ? *p : 0;
}

TBpp8 CImage8::Average2x2(int32_t x, int32_t y) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    // The top-left corner is already known to be inside, so testing the bottom-right one covers
    // the whole block; on an image 10 pixels wide, x = 9 gives 0.
    if (!p || !Inside(x + 1, y + 1)) return 0;
    return Average2x2_8(p, width);
}

void CImage8::Fill(TBpp8 value)
{
    if (pixels) std::memset(pixels, value, BufferBytes());
}

bool CImage8::ApplyPixelOpRect(int32_t x, int32_t y, int32_t w, int32_t h, int op, uint8_t value)
{
    NRECT r(x, y, w, h);
    if (!pixels || !ClipRectToSize(Size(), r)) return false;
    // An unknown op on a rectangle that touches the image still returns true; false only means
    // that there was nothing to work on.
    if (op < kPixelOpAnd || op > kPixelOpNot) return true;
    for (int32_t row = r.y; row < r.y + r.height; ++row) {
        uint8_t* p = GetPixelAddress(r.x, row);
        for (int32_t i = 0; i < r.width; ++i) {
            switch (op) {
            case kPixelOpAnd: p[i] &= value; break;
            case kPixelOpOr: p[i] |= value; break;
            case kPixelOpXor: p[i] ^= value; break;
            default: p[i] = static_cast<uint8_t>(~p[i]); break;
            }
        }
    }
    return true;
}

bool CImage8::FillHLine(int32_t x1, int32_t x2, int32_t y, TBpp8 value, int opacity)
{
    // Inside(0, y) tests the row alone. The ends are inclusive and may come in either order: 12
    // and -3 on a width of 10 become 0 and 9.
    if (!pixels || !Inside(0, y) || !ClampLineEnds(x1, x2, width)) return false;
    uint8_t* row = GetPixelAddress(0, y);
    for (int32_t x = x1; x <= x2; ++x) BlendMix8(row[x], value, static_cast<uint8_t>(opacity));
    return true;
}

bool CImage8::FillHLineAntialiased(double xa, double xb, int32_t y, TBpp8 value, int opacity)
{
    if (!pixels || !Inside(0, y)) return false;
    TSpanOp fill;
    fill.opacity = static_cast<uint8_t>(opacity);
    fill.value = value;
    FillRow8Antialiased(&fill, GetPixelAddress(0, y), width, xa, xb);
    return true;
}

// An image without pixels counts as being all of any value, so IsUniform then answers true with
// value 0.
bool CImage8::IsAll(TBpp8 value) const { return !pixels || AllBytesEqual(pixels, BufferBytes(), value); }

bool CImage8::IsUniform(TBpp8& value) const
{
    value = GetPixel(0, 0);
    return IsAll(value);
}

bool CImage8::IsUniform() const
{
    TBpp8 value;
    return IsUniform(value);
}

bool CImage8::CopyFrom(const CImage8& source)
{
    // Create has to come first, as the blit clips to the destination size; it leaves new pixels
    // uncleared, so the copy must overwrite them all.
    return Create(source.width, source.height) && CopyImage8At(*this, 0, 0, source);
}

bool BlendImage8(CImage8& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage8& src, int32_t sx,
                 int32_t sy, int32_t w, int32_t h)
{
    return BlitRows(dst, dx, dy, src, sx, sy, w, h, [&desc](const uint8_t* s, int x, uint8_t* d, int tx, int n) {
        BlendRow8(&desc, s, x, d, tx, n);
    });
}

bool BlendImage8(CImage8& dst, const TBltDesc8& desc, int32_t dx, int32_t dy, const CImage8& src)
{
    return BlendImage8(dst, desc, dx, dy, src, 0, 0, src.width, src.height);
}

bool CopyImage8At(CImage8& dst, int32_t x, int32_t y, const CImage8& src)
{
    return BlendImage8(dst, TBltDesc8(), x, y, src);
}

bool BlendImage8Into32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage8& src,
                       int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    return BlitRows(dst, dx, dy, src, sx, sy, w, h, [&desc](const uint8_t* s, int x, TBpp32* d, int tx, int n) {
        BlendRow8To32(&desc, s, x, d, tx, n);
    });
}

bool BlendImage8Into32(CImage32& dst, const TBltDesc& desc, int32_t dx, int32_t dy, const CImage8& src)
{
    return BlendImage8Into32(dst, desc, dx, dy, src, 0, 0, src.width, src.height);
}

}  // namespace vorn
