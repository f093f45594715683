#include "imageio/bmp_rle.h"

namespace vorn {

namespace {

// The escape codes that follow a zero count.
enum : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Where the next pixel goes: column x of the row counted from the bottom.
class CRlePen {
public:
    CRlePen(CImage32& picture, const TBpp32* colours) : picture(picture), colours(colours) {}
    // Puts the colour of the index and moves one pixel right; pixels past
    // the right edge or above the top row are dropped.
    void Put(uint8_t index)
    {
        if (x < picture.width && row < picture.height)
            *picture.GetPixelAddress(x, picture.height - 1 - row) = colours[index];
        ++x;
    }
    void NextLine()
    {
        x = 0;
        ++row;
    }
    void Move(int dx, int dy)
    {
        x += dx;
        row += dy;
    }
    bool PastTop() const { return row >= picture.height; }

private:
    CImage32& picture;
    const TBpp32* colours;
    int64_t x = 0, row = 0;
};

// Index n of a run of pixels packed `bits` to a byte, the leftmost in the
// high bits.
uint8_t PackedIndex(const uint8_t* bytes, size_t n, int bits)
{
    if (bits == 8) return bytes[n];
    return static_cast<uint8_t>(n % 2 == 0 ? bytes[n / 2] >> 4 : bytes[n / 2] & 0x0F);
}

}  // namespace

bool DecodeBmpRle(const uint8_t* data, size_t size, int bitsPerPixel, const TBpp32* colours, CImage32& picture)
{
    CRlePen pen(picture, colours);
    size_t at = 0;
    while (at + 2 <= size && !pen.PastTop()) {
        const uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // A run: the one index at 8 bits, the byte's two alternating at 4.
            for (size_t n = 0; n < count; ++n)
                pen.Put(PackedIndex(&value, bitsPerPixel == 8 ? 0 : n % 2, bitsPerPixel));
            continue;
        }
        if (value == kEndOfLine) {
            pen.NextLine();
        } else if (value == kEndOfBitmap) {
            return true;
        } else if (value == kDelta) {
            if (size - at < 2) return false;
            pen.Move(data[at], data[at + 1]);
            at += 2;
        } else {
            // A literal of `value` indices, padded to a whole 16-bit word.
            const size_t bytes = (static_cast<size_t>(value) * static_cast<size_t>(bitsPerPixel) + 7) / 8;
            if (size - at < bytes) return false;
            for (size_t n = 0; n < value; ++n) pen.Put(PackedIndex(data + at, n, bitsPerPixel));
            at += bytes + bytes % 2;
        }
    }
    return true;
}

}  // namespace vorn
