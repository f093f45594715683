#pragma once
#include <cstddef>
#include <cstdint>

namespace vorn {

class CImage1;
class CImage8;
class CImage32;

// The decoded header of a device-independent bitmap in memory.
class CMemoryImage {
public:
    CMemoryImage();

    int32_t width = 0;
    int32_t height = 0;        // rows, always positive
    int32_t bitCount = 0;      // 1, 4, 8, 16, 24 or 32 (4 bits: layout only)
    bool is565 = true;         // 16-bit pixels are 5-6-5, else 5-5-5
    int32_t colorCount = 256;  // colour-table entries in use
    uint32_t palette[256];     // bytes blue, green, red, reserved
    const uint8_t* bits = nullptr;  // first byte of the first stored row
    int32_t rowBytes = 0;      // bytes per stored row, padded to 4
    bool topDown = false;      // rows stored from the top (negative height)
};

// Colour-table entries of a header: for a 12-byte header 1 << its bit
// count, else the colours used or, when 0, 1 << bit count up to 8 bits and
// 0 above; anything above 256 gives 0. `header` must hold 16 bytes (40 when
// its size field says so).
int DibPaletteSize(const uint8_t* header);

// Where the pixel rows of a packed DIB of `size` bytes begin: after the
// header, the colour table and, for a 40-byte header with bit fields at 16
// or 32 bits, the three masks (a larger header holds them itself). For
// 16-bit bit fields it sets is565 from the green mask (six bits make 5-6-5);
// otherwise it leaves is565 alone. Null when the table or the masks run past
// the block. `header` must hold a header of at least 40 bytes.
const uint8_t* DibBits(const uint8_t* header, size_t size, bool& is565);

// The bytes a packed DIB declares for itself, from the first 40 bytes of its
// header alone: the header, the colour table, the masks where a 40-byte
// header asks for them, and the rows (their bytes alone in `rowsBytes` when
// given). 0 when the header is not one CDIB reads (a size field below 40, a
// side of 0 or out of range, a bit count, compression or colours-used field
// it does not take).
uint64_t DibDeclaredBytes(const uint8_t* header, uint64_t* rowsBytes = nullptr);

// The luminance of a colour-table entry (bytes blue, green, red, reserved),
// 0 black to 255 white.
int PaletteEntryLuminance(uint32_t entry);

// A packed DIB as the clipboard and scanners deliver it: the header (40
// bytes or a larger V4/V5 form), the colour table, the three bit-field masks
// where a 40-byte header asks for them, then the rows. The block stays the
// caller's and must outlive this object. Every field is checked against the
// block size before use; a block that fails, or one of 8 bits or fewer
// whose colours-used field passes 256, is refused (IsValid false) and
// converts to nothing.
class CDIB : public CMemoryImage {
public:
    CDIB(const void* block, size_t size);

    bool IsValid() const { return valid; }

    // Each conversion needs a valid block of its bit count and a target of
    // the DIB's width and height; otherwise it returns false and leaves the
    // target alone. Rows land top row first whatever the stored order.
    // 1 bit: bytes bit-reversed and inverted, so colour index 0 becomes ink.
    bool ToImage1(CImage1& target) const;
    // 8 bits: 255 minus the luminance of the colour-table entry.
    bool ToImage8(CImage8& target) const;
    // 16 (5-6-5 or 5-5-5), 24 and 32 bits; 16 and 24 bits become opaque, 32
    // bits keep their fourth byte as alpha.
    bool ToImage32(CImage32& target) const;
    // Pixels x .. x + count - 1 of row y (top row first) as ToImage32 gives
    // them, into `out`; false, writing nothing, when ToImage32 would refuse
    // the bitmap. The span must lie inside the bitmap (asserted in debug builds).
    bool ReadRow32(int32_t y, int32_t x, int32_t count, uint32_t* out) const;

private:
    bool Parse(const uint8_t* block, size_t size);
    const uint8_t* Row(int y) const;

    bool valid = false;
};

// A 32-bit image as a packed DIB that CDIB reads back unchanged: a 40-byte
// header (no resolution, no colour table), then the rows bottom row first,
// each pixel the image's own word in memory order (blue, green, red,
// alpha). The caller allocates the block: PackedDibSize gives its bytes, 0
// when the image has no pixels or the block would pass 4 GiB.
size_t PackedDibSize(const CImage32& image);
void PackImage32AsDib(const CImage32& image, uint8_t* block);

}  // namespace vorn
