/*
 * Checks the device-independent bitmap code against blocks built byte by byte. DibLayout holds the
 * header fields and raw rows, and MakeDib turns one into a packed block. The tests hand that block
 * to DibPaletteSize, DibBits or CDIB and compare the converted pixels with values worked out by
 * hand. A CDIB is asked for IsValid before a conversion is expected to succeed, and the target
 * image is created beforehand at the bitmap's size. The last test runs the other way, packing an
 * image and reading it back.
 */
#include "foundation/dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {
namespace {

// A packed DIB built field by field.
struct DibLayout {
    uint32_t headerSize = 40;
    int32_t width = 1, height = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    // Independent of palette.size(), so a test can announce a longer table than the block really
    // holds.
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> palette;
    std::vector<uint32_t> masks;  // written after a 40-byte header
    // MakeDib adds no padding, so the bytes that bring each row to a multiple of four must be
    // given here.
    std::vector<uint8_t> pixels;  // the rows as stored
};

// Lays out header, colour table, masks and rows in that order. Nothing is checked or corrected, so
// inconsistent layouts come out as described, which the refusal test depends on.
std::vector<uint8_t> MakeDib(const DibLayout& s)
{
    // At least 40 bytes are reserved even when a smaller header size is declared, because the
    // fields below are stored up to offset 35. The zero fill covers the fields that are never set.
    std::vector<uint8_t> b(std::max<uint32_t>(s.headerSize, 40), 0);
    StoreLe32(&b[0], s.headerSize);
    StoreLe32(&b[4], static_cast<uint32_t>(s.width));
    StoreLe32(&b[8], static_cast<uint32_t>(s.height));
    b[12] = 1;
    b[14] = static_cast<uint8_t>(s.bits);
    b[15] = static_cast<uint8_t>(s.bits >> 8);
    StoreLe32(&b[16], s.compression);
    StoreLe32(&b[32], s.coloursUsed);
    // Masks inside a larger header occupy offsets 40 to 51, so it takes at least 52 bytes to hold
    // three. With a declared size of 41 to 51 the masks would be written nowhere.
    if (s.headerSize >= 52) {
        for (size_t i = 0; i < s.masks.size(); ++i) StoreLe32(&b[40 + 4 * i], s.masks[i]);
    }
    for (uint32_t c : s.palette) {
        b.resize(b.size() + 4);
        StoreLe32(&b[b.size() - 4], c);
    }
    // Follows the palette loop because appending fixes the order: the masks sit between the colour
    // table and the rows.
    if (s.headerSize == 40) {
        for (uint32_t m : s.masks) {
            b.resize(b.size() + 4);
            StoreLe32(&b[b.size() - 4], m);
        }
    }
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

TEST(Dib, PaletteSizeOfHeaders)
{
    // With no count given, 8 bits yield 256 entries and 24 bits none. A count of 300 exceeds what
    // 8 bits can index and yields 0, while 32 bits may still carry a table of 5.
    struct Case { uint32_t headerSize; uint16_t bits; uint32_t used; int size; } cases[] = {
        {40, 8, 0, 256}, {40, 24, 0, 0}, {40, 8, 300, 0}, {40, 1, 0, 2},
        {40, 8, 16, 16}, {40, 32, 5, 5}, {12, 4, 0, 16},
    };
    for (auto& k : cases) {
        std::vector<uint8_t> h(40, 0);
        StoreLe32(&h[0], k.headerSize);
        // The 12-byte header keeps its bit count at offset 10, the larger ones at 14.
        h[k.headerSize == 12 ? 10 : 14] = static_cast<uint8_t>(k.bits);
        StoreLe32(&h[32], k.used);
        EXPECT_EQ(DibPaletteSize(h.data()), k.size) << k.bits << " " << k.used;
    }
}

// Rows start after the header, the colour table and the masks of a 40-byte
// bit-field header; a V4 header (108 bytes) holds its masks itself.
TEST(Dib, BitsFollowTableAndMasks)
{
    struct Case {
        uint32_t headerSize;
        uint16_t bits;
        uint32_t compression, used;
        std::vector<uint32_t> masks;
        size_t offset;
        bool is565;
    } cases[] = {
        {40, 8, 0, 2, {}, 48, true},
        {40, 24, 0, 0, {}, 40, true},
        {40, 32, 3, 0, {0xFF0000, 0xFF00, 0xFF}, 52, true},
        {40, 16, 3, 0, {0x7C00, 0x03E0, 0x001F}, 52, false},
        {108, 16, 3, 0, {0x7C00, 0x03E0, 0x001F}, 108, false},
        {40, 16, 0, 0, {}, 40, true},  // no bit fields: is565 left as it was
    };
    for (auto& k : cases) {
        DibLayout s;
        s.headerSize = k.headerSize;
        s.bits = k.bits;
        s.compression = k.compression;
        s.coloursUsed = k.used;
        s.palette.assign(k.used, 0);
        s.masks = k.masks;
        std::vector<uint8_t> block = MakeDib(s);
        bool is565 = true;
        // The block has no pixels, so the expected pointer is its very end. For 8 bits with two
        // colours that is 40 + 2 * 4 = 48, and reaching it exactly still counts as success.
        EXPECT_EQ(DibBits(block.data(), block.size(), is565), block.data() + k.offset) << k.headerSize << " " << k.bits;
        EXPECT_EQ(is565, k.is565) << k.headerSize << " " << k.bits;
        EXPECT_EQ(DibBits(block.data(), k.offset - 1, is565), nullptr);  // table or masks cut off
    }
}

TEST(Dib, OneBitRowsAreReversedAndInverted)
{
    // Ten pixels need two bytes, padded to four. The last two bytes of each stored row are
    // padding, and the 0xAA and 0xBB there must not reach the image.
    DibLayout s;
    s.width = 10;
    s.height = 2;
    s.bits = 1;
    s.palette = {0x000000, 0xFFFFFF};
    // Bottom row first; each row is 4 bytes.
    s.pixels = {0x01, 0x02, 0xAA, 0xBB, 0x80, 0xC0, 0x00, 0x00};
    std::vector<uint8_t> block = MakeDib(s);
    CDIB dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsValid());
    CImage1 target;
    EXPECT_TRUE(target.Create(10, 2));
    ASSERT_TRUE(dib.ToImage1(target));
    EXPECT_EQ(target.GetByte(0, 0), 0xFE);  // top row: 0x80 reversed 0x01, inverted
    EXPECT_EQ(target.GetByte(8, 0), 0xFC);  // padding bits included
    EXPECT_EQ(target.GetByte(0, 1), 0x7F);
    // The second byte of the bottom row: 0x02 reversed is 0x40, inverted 0xBF.
    EXPECT_EQ(target.GetByte(8, 1), 0xBF);
    // A one-bit bitmap converts to a one-bit image only; the 8-bit conversion reports failure.
    CImage8 wrong;
    EXPECT_FALSE(dib.ToImage8(wrong));
}

TEST(Dib, EightBitInkFromThePalette)
{
    DibLayout s;
    s.width = 4;
    s.bits = 8;
    s.coloursUsed = 2;
    // Black becomes full ink, 255, and white none. Index 1 is the telling one: the table gives 0
    // where the ramp would give 254.
    s.palette = {0x000000, 0xFFFFFF};
    s.pixels = {0, 1, 2, 200};
    std::vector<uint8_t> block = MakeDib(s);
    CDIB dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsValid());
    EXPECT_EQ(dib.colorCount, 2);
    CImage8 target(4, 1);
    ASSERT_TRUE(dib.ToImage8(target));
    // Entries past the table keep the grey ramp: index i gives 255 - i.
    const int expected[] = {255, 0, 253, 55};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target.GetPixel(x, 0), expected[x]) << x;
}

TEST(Dib, SixteenBitFormats)
{
    struct Case { uint32_t compression; std::vector<uint32_t> masks; TBpp32 colour; } cases[] = {
        {0, {}, 0xFFF8FCF8},                                 // BI_RGB keeps 5-6-5
        {3, {0xF800, 0x07E0, 0x001F}, 0xFFF8FCF8},
        {3, {0x7C00, 0x03E0, 0x001F}, 0xFFF8F8F8},           // 5-5-5 by its green mask
    };
    for (auto& k : cases) {
        DibLayout s;
        s.width = 1;
        s.bits = 16;
        s.compression = k.compression;
        s.masks = k.masks;
        // The pixel is 0xFFFF, followed by two bytes of row padding. Channels are shifted up
        // without filling the low bits: five set bits give 0xF8, six give 0xFC. In 5-5-5 the top
        // bit belongs to no channel.
        s.pixels = {0xFF, 0xFF, 0, 0};
        std::vector<uint8_t> block = MakeDib(s);
        CDIB dib(block.data(), block.size());
        ASSERT_TRUE(dib.IsValid());
        CImage32 target(1, 1);
        ASSERT_TRUE(dib.ToImage32(target));
        EXPECT_EQ(target.GetPixel(0, 0), k.colour) << std::hex << k.colour;
    }
}

TEST(Dib, TrueColourRowsAndOrder)
{
    DibLayout bottomUp;
    bottomUp.width = 2;
    bottomUp.height = 2;
    bottomUp.bits = 24;
    // Each row is two blue-green-red pixels plus two padding bytes. Read bottom-up, the top left
    // pixel is 7, 8, 9, giving 0xFF090807; read top-down it is 1, 2, 3, giving 0xFF030201. Alpha
    // is filled in as 0xFF.
    bottomUp.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    DibLayout topDown = bottomUp;
    topDown.height = -2;
    DibLayout v5 = bottomUp;  // pixels after the real header size
    v5.headerSize = 124;

    struct Case { DibLayout* layout; TBpp32 topLeft, bottomRight; } cases[] = {
        {&bottomUp, 0xFF090807, 0xFF060504},
        {&topDown, 0xFF030201, 0xFF0C0B0A},
        {&v5, 0xFF090807, 0xFF060504},
    };
    for (auto& k : cases) {
        std::vector<uint8_t> block = MakeDib(*k.layout);
        CDIB dib(block.data(), block.size());
        ASSERT_TRUE(dib.IsValid());
        // The height is reported as positive for the top-down block too, whose header says -2.
        EXPECT_EQ(dib.height, 2);
        CImage32 target(2, 2);
        ASSERT_TRUE(dib.ToImage32(target));
        EXPECT_EQ(target.GetPixel(0, 0), k.topLeft);
        EXPECT_EQ(target.GetPixel(1, 1), k.bottomRight);
    }

    DibLayout fields;  // 32-bit bit fields: the rows follow the three masks
    fields.bits = 32;
    fields.compression = 3;
    fields.masks = {0xFF0000, 0xFF00, 0xFF};
    fields.pixels = {0x10, 0x20, 0x30, 0x00};
    std::vector<uint8_t> block = MakeDib(fields);
    CDIB dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsValid());
    CImage32 target(1, 1);
    ASSERT_TRUE(dib.ToImage32(target));
    EXPECT_EQ(target.GetPixel(0, 0), 0x00302010u);  // the fourth byte is alpha
    // The target must match the bitmap's size, here 1 by 1; it is not resized to fit.
    CImage32 wrongSize(2, 1);
    EXPECT_FALSE(dib.ToImage32(wrongSize));
}

TEST(Dib, HostileBlocksAreRefused)
{
    DibLayout good;
    good.width = 3;
    good.height = 2;
    good.bits = 8;
    good.coloursUsed = 1;
    good.palette = {0x808080};
    // Three 8-bit pixels pad to four bytes, so two rows take 8 and the whole block is 40 + 4 + 8 =
    // 52 bytes. No byte is spare, which is why even the longest cut must fail.
    good.pixels.assign(8, 7);
    const std::vector<uint8_t> whole = MakeDib(good);
    // Every cut of the block is refused; the copies are exactly as long as the
    // cut, so a read past them shows under the address sanitizer.
    for (size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));
        CDIB dib(cut.empty() ? nullptr : cut.data(), n);
        EXPECT_FALSE(dib.IsValid()) << n;
        CImage8 target(3, 2);
        EXPECT_FALSE(dib.ToImage8(target));
    }
    EXPECT_TRUE(CDIB(whole.data(), whole.size()).IsValid());

    std::vector<uint8_t> longHeader = whole;
    // Declares a header of 53 bytes in a block of 52.
    StoreLe32(&longHeader[0], static_cast<uint32_t>(whole.size() + 1));
    EXPECT_FALSE(CDIB(longHeader.data(), longHeader.size()).IsValid());

    // Each field spoilt on its own.
    void (*const spoil[])(DibLayout&) = {
        [](DibLayout& s) { s.headerSize = 12; },
        [](DibLayout& s) { s.width = 0; },
        [](DibLayout& s) { s.width = -3; },
        [](DibLayout& s) { s.height = 0; },
        [](DibLayout& s) { s.height = -2147483647 - 1; },
        [](DibLayout& s) { s.width = 0x7FFFFFFF; },
        [](DibLayout& s) { s.bits = 2; },
        [](DibLayout& s) { s.compression = 1; },    // run-length data is not rows
        [](DibLayout& s) { s.coloursUsed = 256; },  // the table would run past the block
    };
    for (size_t i = 0; i < std::size(spoil); ++i) {
        // A fresh copy each time keeps the changes from adding up, so a failure points to one
        // field. The lowest int height is among them because it has no positive counterpart.
        DibLayout s = good;
        spoil[i](s);
        std::vector<uint8_t> b = MakeDib(s);
        EXPECT_FALSE(CDIB(b.data(), b.size()).IsValid()) << i;
    }

    // A 4-bit block is laid out (bitmap files hold them) but converts to nothing.
    DibLayout four = good;
    // Three 4-bit pixels still pad to four bytes per row, so the 8 pixel bytes remain enough.
    four.bits = 4;
    std::vector<uint8_t> b = MakeDib(four);
    CDIB dib(b.data(), b.size());
    EXPECT_TRUE(dib.IsValid());
    CImage8 target(3, 2);
    EXPECT_FALSE(dib.ToImage8(target));
}

TEST(Dib, PackedImageReadsBackUnchanged)
{
    CImage32 image(3, 2);
    // Varied alphas, including zero and a colour under a very low alpha, would expose any scaling
    // by alpha or forcing to opaque on the way.
    const TBpp32 colours[] = {0xFF102030, 0x00000000, 0x80FFFFFF, 0x01020304, 0xFFFFFFFF, 0x7F000080};
    for (int i = 0; i < 6; ++i) image.SetPixel(i % 3, i / 3, colours[i]);
    // Filled with 0xEE rather than zero, so that a header field the packer failed to write would
    // not pass for a zero.
    std::vector<uint8_t> block(PackedDibSize(image), 0xEE);
    ASSERT_EQ(block.size(), 40u + 3 * 2 * 4);
    PackImage32AsDib(image, block.data());
    // The bottom row comes first in the block.
    EXPECT_EQ(block[40], 0x04);
    // The first stored pixel is the image's (0, 1), 0x01020304, lowest byte first: blue 0x04 at
    // offset 40, alpha 0x01 at 43.
    EXPECT_EQ(block[43], 0x01);
    CDIB dib(block.data(), block.size());
    ASSERT_TRUE(dib.IsValid());
    EXPECT_EQ(dib.bitCount, 32);
    EXPECT_EQ(dib.colorCount, 0);
    CImage32 back(3, 2);
    ASSERT_TRUE(dib.ToImage32(back));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.GetPixel(i % 3, i / 3), colours[i]) << i;
}

}  // namespace
}  // namespace vorn
