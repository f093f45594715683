/*
 * Checks the bitmap readers and writers against files built byte by byte and against ImageMagick.
 * MakeBmp and MakeCoreBmp lay out headers, palette and rows in memory; a test may then patch
 * single header fields, write the bytes to the test's folder and load them back. LoadBmpTile32,
 * LoadBmpTile8 and LoadBmpTile1 are used on files of their own depth, while LoadBmpImage32 also
 * opens 4-bit, 16-bit, masked, run-length coded and core header files as opaque colour. Refusals
 * return false and leave a reason in GetImageIoError, a shared state that some tests clear first.
 */
#include "imageio/bmp_file.h"

#include <gtest/gtest.h>

#include "support/cpu_level.h"
#include "image_fixture.h"
#include "peer_tools.h"

namespace vorn {
namespace {

using BmpFileTest = ImageFileTest;

// A bitmap file by hand: headers, palette and rows as given.
std::vector<uint8_t> MakeBmp(int32_t w, int32_t h, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& rows)
{
    // The 14-byte file header and the 40-byte info header make 54, and each palette entry takes 4
    // bytes. Fields not set below stay 0, among them the compression at 30, which tests patch
    // afterwards where they need another form.
    const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> f(offset, 0);
    f[0] = 'B';
    f[1] = 'M';
    StoreLe32(&f[2], offset + static_cast<uint32_t>(rows.size()));
    StoreLe32(&f[10], offset);
    StoreLe32(&f[14], 40);
    StoreLe32(&f[18], static_cast<uint32_t>(w));
    StoreLe32(&f[22], static_cast<uint32_t>(h));
    StoreLe16(&f[26], 1);
    StoreLe16(&f[28], static_cast<uint16_t>(bits));
    StoreLe32(&f[46], static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) StoreLe32(&f[54 + 4 * i], palette[i]);
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

TEST_F(BmpFileTest, WritersSetStrideAndFileSizeAndReadBack)
{
    struct TCase {
        int bits, width, stride;
    };
    // A row is width * bits rounded up to whole 32-bit words: 33 pixels of 1 bit need 8 bytes, 5
    // pixels of 8 bits need 8, and 3 pixels of 24 bits take 9 and are padded to 12.
    const TCase cases[] = {{24, 1, 4}, {24, 2, 8}, {24, 3, 12}, {8, 1, 4}, {8, 4, 4}, {8, 5, 8},
                           {1, 1, 4},  {1, 32, 4}, {1, 33, 8}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
        const int h = 3;
        const std::string path = Path("s.bmp");
        CImageTile32 i32;
        CImageTile8 i8;
        CImageTile1 i1;
        bool written = false;
        if (c.bits == 24) {
            FillPattern32(i32, c.width, h, true);
            written = SaveBmpTile32(i32, path, nullptr);
        } else if (c.bits == 8) {
            FillPattern8(i8, c.width, h);
            written = SaveBmpTile8(i8, path, nullptr);
        } else {
            FillPattern1(i1, c.width, h);
            written = SaveBmpTile1(i1, path, nullptr);
        }
        ASSERT_TRUE(written);
        const std::vector<uint8_t> f = Bytes("s.bmp");
        // 54 header bytes plus the palette: none at 24 bits, 256 entries at 8 (54 + 1024 = 1078),
        // 2 entries at 1 (54 + 8 = 62).
        const uint32_t offset = c.bits == 24 ? 54 : c.bits == 8 ? 1078 : 62;
        EXPECT_EQ(LoadLe32(&f[10]), offset);
        EXPECT_EQ(LoadLe32(&f[2]), offset + h * c.stride);
        EXPECT_EQ(f.size(), offset + h * c.stride);
        // The 1-bit writer leaves the image size field 0, which the format permits for
        // uncompressed rows, so a reader must work the size out from width, height and depth.
        EXPECT_EQ(LoadLe32(&f[34]), c.bits == 1 ? 0u : uint32_t(h * c.stride));

        int depth = 0;
        bool compressed = true;
        EXPECT_TRUE(ProbeBmpFile(path, &depth, &compressed));
        EXPECT_EQ(depth, c.bits);
        EXPECT_FALSE(compressed);
        CImageTile32 r32;
        CImageTile8 r8;
        CImageTile1 r1;
        if (c.bits == 24) { EXPECT_TRUE(LoadBmpTile32(r32, path, nullptr) && SamePixels(i32, r32)); }
        if (c.bits == 8) { EXPECT_TRUE(LoadBmpTile8(r8, path, nullptr) && SamePixels(i8, r8)); }
        if (c.bits == 1) { EXPECT_TRUE(LoadBmpTile1(r1, path, nullptr) && SamePixels(i1, r1)); }
        // A reader of another depth refuses the file with a reason.
        EXPECT_FALSE(c.bits == 24 ? LoadBmpTile8(r8, path, nullptr) : LoadBmpTile32(r32, path, nullptr));
        EXPECT_FALSE(GetImageIoError().empty());
    }
}

TEST_F(BmpFileTest, TransparentPixelsAreWrittenWhiteAtEveryProcessorLevel)
{
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(3, 1));  // pixel 0 absent (transparent black)
    image.SetPixel(1, 0, 0x00FF0000);  // transparent red
    image.SetPixel(2, 0, 0x80000000);  // half-transparent black
    for (int level : kCpuLevels) {
        ScopedCpuLevel scoped(level);
        ASSERT_TRUE(SaveBmpTile32(image, Path("t.bmp"), nullptr));
        const std::vector<uint8_t> f = Bytes("t.bmp");
        // Bytes 54 to 59 are pixels 0 and 1. Pixel 1 holds red under an alpha of 0, and none of
        // that red may reach the file.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[54 + i], 255) << "level " << level << " byte " << i;
        // Black at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127; the tolerance of 1
        // allows for rounding.
        EXPECT_NEAR(f[54 + 6], 127, 1);
    }
}

TEST_F(BmpFileTest, OneBitPolarityFollowsThePalette)
{
    // Row of one byte 0b10100000: pixels 0 and 2 have bit 1.
    const std::vector<uint8_t> rows = {0xA0, 0, 0, 0};
    struct TCase {
        uint32_t entry0, entry1;
        // A pixel of 1 in the tile means ink, the darker palette entry. With entry 0 black, the
        // bits 1, 0, 1 read as 0, 1, 0; with equal entries bit 1 counts as ink.
        bool oneBitIsInk;
    };
    const TCase cases[] = {{0x000000, 0xFFFFFF, false}, {0xFFFFFF, 0x000000, true}, {0x808080, 0x808080, true}};
    for (const TCase& c : cases) {
        WriteBytes("p.bmp", MakeBmp(3, 1, 1, {c.entry0, c.entry1}, rows));
        CImageTile1 image;
        ASSERT_TRUE(LoadBmpTile1(image, Path("p.bmp"), nullptr));
        EXPECT_EQ(image.GetPixel(0, 0), c.oneBitIsInk ? 1 : 0);
        EXPECT_EQ(image.GetPixel(1, 0), c.oneBitIsInk ? 0 : 1);
        EXPECT_EQ(image.GetPixel(2, 0), c.oneBitIsInk ? 1 : 0);
    }
    // A colours-used field past 256 leaves no palette to go by: refused,
    // not read inverted.
    std::vector<uint8_t> f = MakeBmp(3, 1, 1, {0x000000, 0xFFFFFF}, rows);
    StoreLe32(&f[46], 257);
    WriteBytes("u.bmp", f);
    CImageTile1 image;
    CImage32 picture;
    EXPECT_FALSE(LoadBmpTile1(image, Path("u.bmp"), nullptr));
    EXPECT_FALSE(LoadBmpImage32(picture, Path("u.bmp")));
}

TEST_F(BmpFileTest, ColourPaletteTopDownRowsAndMissingEntries)
{
    // 8 bits, 2 x 2, top-down; palette of 2 entries (the rest reads black).
    std::vector<uint8_t> rows = {0, 1, 0, 0, 1, 5, 0, 0};
    // Palette numbers read 0x00RRGGBB, since storing them little-endian puts blue first, as the
    // file wants.
    std::vector<uint8_t> f = MakeBmp(2, -2, 8, {0x00306090, 0x00FFFFFF}, rows);
    WriteBytes("c.bmp", f);
    CImageTile8 image;
    ASSERT_TRUE(LoadBmpTile8(image, Path("c.bmp"), nullptr));
    // A tile value is ink, the opposite of brightness: the mean of 0x30, 0x60 and 0x90 is 96, so
    // 159 is expected, and white gives 0.
    EXPECT_EQ(image.GetPixel(0, 0), 255 - (0x30 + 0x60 + 0x90) / 3);  // first stored row is the top
    EXPECT_EQ(image.GetPixel(1, 0), 0);
    EXPECT_EQ(image.GetPixel(0, 1), 0);
    EXPECT_EQ(image.GetPixel(1, 1), 255);  // entry 5 is past the palette: black
    CImage32 picture;
    ASSERT_TRUE(LoadBmpImage32(picture, Path("c.bmp")));
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFF306090u);
    EXPECT_EQ(picture.GetPixel(1, 1), 0xFF000000u);
}

TEST_F(BmpFileTest, SixteenAndThirtyTwoBitPixelsFollowTheirMasks)
{
    // One pixel of each file, its channels scaled to 8 bits by shifting as
    // the system's conversion does (five bits of 31 give 248).
    struct TCase {
        const char* what;
        int bits;
        std::vector<uint32_t> masks;  // none: the plain (BI_RGB) form
        uint32_t pixel;
        // In 5-5-5, red is 31 << 3 = 0xF8, green 16 << 3 = 0x80 and blue 1 << 3 = 0x08. In 5-6-5
        // green has six bits, so 32 << 2 gives the same 0x80. Ten-bit channels shift down: 0x200
        // >> 2 = 0x80 and 4 >> 2 = 1. Bits outside the masks, such as 0xF000 in the 4-4-4 case,
        // are dropped, as is the 0xAB on top of the plain 32-bit pixel, and the result is opaque.
        uint32_t colour;
    } cases[] = {
        {"16 bits without masks are 5-5-5", 16, {}, 0x7C00 | (16 << 5) | 1, 0xFFF88008u},
        {"16 bits 5-6-5", 16, {0xF800, 0x07E0, 0x001F}, 0xF800 | (32 << 5) | 1, 0xFFF88008u},
        {"16 bits 4-4-4", 16, {0x0F00, 0x00F0, 0x000F}, 0xF000 | 0x0F00 | 0x0080 | 0x0001, 0xFFF08010u},
        {"32 bits without masks", 32, {}, 0xAB123456u, 0xFF123456u},
        {"32 bits with red in the low byte", 32, {0x0000FF, 0x00FF00, 0xFF0000}, 0x00563412u, 0xFF123456u},
        {"32 bits of ten bits a channel", 32, {0x3FF00000, 0x000FFC00, 0x000003FF},
         (0x3FFu << 20) | (0x200u << 10) | 0x004u, 0xFFFF8001u},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> row(4, 0);
        if (c.bits == 16) StoreLe16(&row[0], static_cast<uint16_t>(c.pixel));
        else StoreLe32(&row[0], c.pixel);
        // Bit-field masks follow the 40-byte header where the palette would.
        std::vector<uint8_t> f = MakeBmp(1, 1, c.bits, c.masks, row);
        // Compression 3 is BI_BITFIELDS, which tells the reader that three masks come before the
        // rows.
        if (!c.masks.empty()) StoreLe32(&f[30], 3);
        // MakeBmp counted the masks as palette entries; without this reset the header would claim
        // a palette of 3 colours.
        StoreLe32(&f[46], 0);
        WriteBytes("m.bmp", f);
        CImage32 picture;
        ASSERT_TRUE(LoadBmpImage32(picture, Path("m.bmp")));
        EXPECT_EQ(picture.GetPixel(0, 0), c.colour);
    }
}

// A file of the 12-byte core header: 16-bit sides, 3-byte palette entries.
std::vector<uint8_t> MakeCoreBmp(uint16_t w, uint16_t h, int bits, const std::vector<uint32_t>& palette,
                                 const std::vector<uint8_t>& rows)
{
    // The file header of 14 bytes and the core header of 12 make 26. This header has no field for
    // the number of palette entries, so a short palette, such as the 3 entries of the 8-bit case,
    // is bounded only by where the rows start: 26 + 9 = 35.
    const uint32_t offset = 26 + 3 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> f(26, 0);
    f[0] = 'B';
    f[1] = 'M';
    StoreLe32(&f[2], offset + static_cast<uint32_t>(rows.size()));
    StoreLe32(&f[10], offset);
    StoreLe32(&f[14], 12);
    StoreLe16(&f[18], w);
    StoreLe16(&f[20], h);
    StoreLe16(&f[22], 1);
    StoreLe16(&f[24], static_cast<uint16_t>(bits));
    for (uint32_t c : palette)
        for (int i = 0; i < 3; ++i) f.push_back(static_cast<uint8_t>(c >> (8 * i)));
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

TEST_F(BmpFileTest, CoreHeaderFilesOpenAsPictures)
{
    const uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu;
    struct TCase {
        const char* what;
        int bits;
        std::vector<uint32_t> palette;
        // In the 1-bit case the bottom row 0x40 has the bits 0, 1, 0, so blue, white, blue, and
        // the top row 0xA0 has 1, 0, 1. A 24-bit row is 9 bytes in the order blue, green, red and
        // 3 of padding.
        std::vector<uint8_t> rows;     // 3 x 2, bottom row first, rows padded to 4 bytes
        std::vector<uint32_t> pixels;  // top row first
    } cases[] = {
        {"1 bit", 1, {0x0000FF, 0xFFFFFF}, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, {W, B, W, B, W, B}},
        {"4 bits", 4, std::vector<uint32_t>(16, 0xFF0000), {0x00, 0x00, 0, 0, 0x00, 0x00, 0, 0}, {R, R, R, R, R, R}},
        {"8 bits", 8, {0xFF0000, 0x00FF00, 0x0000FF}, {2, 1, 0, 0, 0, 1, 2, 0}, {R, G, B, B, G, R}},
        {"24 bits", 24, {}, {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0},
         {R, W, B, B, G, R}},
    };
    // The 4-bit case starts as all red. Entry 3 becomes green and is used by one pixel, the last
    // of the bottom row; the low half of the same byte is padding.
    cases[1].palette[3] = 0x00FF00;
    cases[1].rows[1] = 0x30;  // bottom row: indices 0, 0, 3
    cases[1].pixels[5] = G;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("core.bmp", MakeCoreBmp(3, 2, c.bits, c.palette, c.rows));
        CImage32 picture;
        ASSERT_TRUE(LoadBmpImage32(picture, Path("core.bmp"))) << GetImageIoError();
        ASSERT_EQ(picture.width, 3);
        ASSERT_EQ(picture.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.GetPixel(x, y), c.pixels[size_t(y * 3 + x)]) << x << "," << y;
    }
    // Rows cut short and depths the form does not have are refused.
    std::vector<uint8_t> cut = MakeCoreBmp(3, 2, 24, {}, std::vector<uint8_t>(20, 0));
    // Two rows of 12 bytes are needed and 20 bytes are there.
    WriteBytes("cut.bmp", cut);
    CImage32 picture;
    ClearImageIoError();
    EXPECT_FALSE(LoadBmpImage32(picture, Path("cut.bmp")));
    EXPECT_FALSE(GetImageIoError().empty());
    // The 16 bytes are two full rows of 8, so the depth alone is what gets refused.
    WriteBytes("odd.bmp", MakeCoreBmp(3, 2, 16, {}, std::vector<uint8_t>(16, 0)));
    EXPECT_FALSE(LoadBmpImage32(picture, Path("odd.bmp")));

    // ImageMagick's files of this form, each depth, read as it reads them.
    if (!HavePeerTool(kMagickConvert)) return;
    const char* const kOptions[] = {"-monochrome", "-type Palette -colors 12", "-type Palette -colors 200",
                                    "-type TrueColor"};
    for (const char* options : kOptions) {
        SCOPED_TRACE(options);
        // The width of 37 leaves padding at 1, 4, 8 and 24 bits: the rows use 37, 148, 296 and 888
        // bits and are stored in 8, 20, 40 and 112 bytes.
        ASSERT_TRUE(MagickConvert("-size 37x9 gradient:red-blue " + std::string(options) + " " +
                                  Quote("BMP2:" + Path("m.bmp"))));
        TPeerPicture peer;
        ASSERT_TRUE(MagickDecode(Path("m.bmp"), peer));
        ASSERT_TRUE(LoadBmpImage32(picture, Path("m.bmp")));
        ASSERT_EQ(picture.width, peer.width);
        ASSERT_EQ(picture.height, peer.height);
        for (int y = 0; y < peer.height; ++y)
            for (int x = 0; x < peer.width; ++x) ASSERT_EQ(picture.GetPixel(x, y), peer.Argb(x, y) | 0xFF000000u);
    }
}

TEST_F(BmpFileTest, RunLengthCodedFilesOpenAsPictures)
{
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const uint32_t K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu;
    struct TCase {
        const char* what;
        int32_t width, height;
        int bits;
        // Pairs of count and value, where a count of 0 starts a special code. Literal runs are
        // padded to an even number of bytes, hence the 0 after 2, 3, 2. At 4 bits a run alternates
        // the two halves of its byte: 3, 0x12 gives entries 1, 2, 1, and the literal 0x31, 0x20
        // gives 3, 1, 2. Pixels that no code reaches read black, as does the upper row when the
        // codes just stop after 2, 3.
        std::vector<uint8_t> codes;
        std::vector<uint32_t> pixels;  // top row first; empty when the file is refused
    } cases[] = {
        // Bottom row: a run of 3 and a literal of 3 whose last pixel is past
        // the edge, then the end of the line; the middle row skipped by a
        // delta to x 2 of the top row, a run of 2 there, and the end.
        {"8 bits", 5, 3, 8,
         {3, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 1, 2, 3, 0, 1},
         {K, K, B, B, K, K, K, K, K, K, R, R, R, G, B}},
        {"4 bits", 6, 1, 4, {3, 0x12, 0, 3, 0x31, 0x20, 0, 1}, {R, G, R, B, R, G}},
        {"codes ending without the end code", 2, 2, 8, {2, 3}, {K, K, B, B}},
        {"literal past the end of the file", 4, 1, 8, {0, 10, 1, 2}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> f = MakeBmp(c.width, c.height, c.bits, palette, c.codes);
        // Compression 1 is BI_RLE8 and 2 is BI_RLE4.
        StoreLe32(&f[30], c.bits == 8 ? 1 : 2);
        WriteBytes("r.bmp", f);
        int depth = 0;
        bool compressed = false;
        // The probe answers false for coded files yet still reports that they are compressed;
        // LoadBmpImage32 can open them all the same.
        EXPECT_FALSE(ProbeBmpFile(Path("r.bmp"), &depth, &compressed));
        EXPECT_TRUE(compressed);
        CImage32 picture;
        ASSERT_EQ(LoadBmpImage32(picture, Path("r.bmp")), !c.pixels.empty());
        if (c.pixels.empty()) continue;
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(picture.GetPixel(x, y), c.pixels[static_cast<size_t>(y * c.width + x)]) << x << "," << y;
    }
}

TEST_F(BmpFileTest, DamagedFilesAreRefusedWithAReason)
{
    // 54 header bytes and four rows of 12, 102 bytes in all, valid until a case changes one thing.
    const std::vector<uint8_t> good = MakeBmp(4, 4, 24, {}, std::vector<uint8_t>(48, 7));
    struct TCase {
        const char* what;
        size_t at;
        uint32_t value;  // stored little-endian at `at`; a size of 0 cuts the file there
        int bytes;
        const char* reason;
    };
    // Cutting at 60 leaves the headers and 6 of the 48 row bytes, cutting at 30 not even the
    // headers. 0x80000000 is the one negative height whose positive counterpart does not fit in 32
    // signed bits, so it cannot be turned into a row count by flipping its sign. 0x4142 is stored
    // as the letters B and A: the first is right, the second is not.
    const TCase cases[] = {
        {"cut inside the rows", 60, 0, 0, "pixel rows pass the end of the file"},
        {"cut inside the header", 30, 0, 0, "not a bitmap file"},
        {"zero width", 18, 0, 4, "unsupported or damaged bitmap header"},
        {"width over the limit", 18, 40000, 4, "size is out of range"},
        {"height over the limit", 22, 40000, 4, "size is out of range"},
        {"huge negative height", 22, 0x80000000u, 4, "unsupported or damaged bitmap header"},
        {"header size past the file", 14, 5000, 4, "unsupported or damaged bitmap header"},
        {"wrong type", 0, 0x4142, 2, "not a bitmap file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> f = good;
        if (c.bytes == 0) f.resize(c.at);
        else if (c.bytes == 4) StoreLe32(&f[c.at], c.value);
        else StoreLe16(&f[c.at], static_cast<uint16_t>(c.value));
        WriteBytes("d.bmp", f);
        CImageTile32 image;
        CImage32 picture;
        // Neighbouring cases can share a reason, so the old text is removed before it could
        // satisfy the first check.
        ClearImageIoError();
        EXPECT_FALSE(LoadBmpTile32(image, Path("d.bmp"), nullptr));
        EXPECT_NE(GetImageIoError().find(c.reason), std::string::npos) << GetImageIoError();
        EXPECT_FALSE(LoadBmpImage32(picture, Path("d.bmp")));
        EXPECT_NE(GetImageIoError().find(c.reason), std::string::npos) << GetImageIoError();
    }
    // A pixel offset past the file falls back on the rows after the palette.
    std::vector<uint8_t> f = good;
    // Rows are then taken from byte 54, right after the headers, where each byte is 7.
    StoreLe32(&f[10], 0x7FFFFFF0);
    WriteBytes("o.bmp", f);
    CImageTile32 image;
    EXPECT_TRUE(LoadBmpTile32(image, Path("o.bmp"), nullptr));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF070707u);
}

TEST_F(BmpFileTest, AFailedWriteLeavesTheOldFile)
{
    Write("keep.bmp", "old");
    CImageTile8 image;
    FillPattern8(image, 4, 4);
    EXPECT_FALSE(SaveBmpTile8(image, Path("missing/keep.bmp"), nullptr));
    // /dev/full is a device and not a folder, so no file can be made below it.
    EXPECT_FALSE(SaveBmpTile8(image, "/dev/full/x.bmp", nullptr));
    CImageTile8 empty;  // a size of 0 x 0 is not a picture
    // Of the three saves this one is aimed at the existing file, so it shows that a refusal does
    // not truncate it.
    EXPECT_FALSE(SaveBmpTile8(empty, Path("keep.bmp"), nullptr));
    EXPECT_EQ(Read("keep.bmp"), "old");
}

TEST_F(BmpFileTest, ImageMagickAgreesBothWays)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    CImageTile32 image;
    FillPattern32(image, 13, 7, true);
    ASSERT_TRUE(SaveBmpTile32(image, Path("ours.bmp"), nullptr));
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("ours.bmp"), peer));
    ASSERT_EQ(peer.width, 13);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) ASSERT_EQ(peer.Argb(x, y), image.GetPixel(x, y)) << x << "," << y;

    // Files ImageMagick writes at 24, 8 and 1 bit open in ours.
    ASSERT_TRUE(MagickConvert("-size 9x5 gradient:red-blue -type TrueColor " + Quote("BMP3:" + Path("m24.bmp"))));
    ASSERT_TRUE(MagickConvert("-size 9x5 gradient: -type Grayscale -colors 256 " + Quote("BMP3:" + Path("m4.bmp"))));
    ASSERT_TRUE(MagickConvert("-size 40x5 gradient: -type Palette -colors 200 " + Quote("BMP3:" + Path("m8.bmp"))));
    ASSERT_TRUE(MagickConvert("-size 9x5 pattern:checkerboard -monochrome " + Quote("BMP3:" + Path("m1.bmp"))));
    ASSERT_TRUE(MagickConvert("-size 40x5 gradient:red-blue -type Palette -colors 200 -compress RLE " +
                              Quote("BMP3:" + Path("mr.bmp"))));
    for (const char* name : {"m24.bmp", "m4.bmp", "m8.bmp", "m1.bmp", "mr.bmp"}) {
        SCOPED_TRACE(name);
        TPeerPicture m;
        ASSERT_TRUE(MagickDecode(Path(name), m));
        CImage32 picture;
        ASSERT_TRUE(LoadBmpImage32(picture, Path(name)));
        ASSERT_EQ(picture.width, m.width);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) ASSERT_EQ(picture.GetPixel(x, y), m.Argb(x, y) | 0xFF000000u);
        int depth = 0;
        bool compressed = false;
        const bool probed = ProbeBmpFile(Path(name), &depth, &compressed);
        // The probe turns down 4-bit and compressed files but still fills in depth and compressed,
        // and the checks go by those values rather than by the file names.
        EXPECT_EQ(probed, depth != 4 && !compressed);
        if (probed && depth == 8) {
            CImageTile8 ink;
            ASSERT_TRUE(LoadBmpTile8(ink, Path(name), nullptr));
            // The picture is grey, so one channel is enough; ink is 255 minus that brightness.
            EXPECT_EQ(ink.GetPixel(3, 2), 255 - (m.Argb(3, 2) & 255));
        }
        if (depth == 1) {
            CImageTile1 ink;
            ASSERT_TRUE(LoadBmpTile1(ink, Path(name), nullptr));
            // Black in the peer's picture is ink, value 1, whichever way round the palette was
            // written.
            EXPECT_EQ(ink.GetPixel(0, 0), (m.Argb(0, 0) & 255) == 0 ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace vorn
