#include "imageio/jpeg_file.h"
#include "imageio/tga_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "image_fixture.h"
#include "support/cpu_level.h"
#include "peer_tools.h"

namespace vorn {
namespace {

using JpegTgaTest = ImageFileTest;

void FillPicture(CImage32& picture, int w, int h, bool opaque)
{
    EXPECT_TRUE(picture.Create(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.SetPixel(x, y, PatternColour(x, y, opaque ? 255 : (x * 29 + y) & 255));
}

TEST_F(JpegTgaTest, JpegRoundTripWithinItsLossAndFlatOntoWhite)
{
    CImage32 picture(32, 16);
    picture.Fill(0xFF3080C0);
    picture.FillRect(0, 0, 8, 16, 0x00000000);  // transparent: written white
    CImage32 back;
    for (int level : kCpuLevels) {
        ScopedCpuLevel scoped(level);
        ASSERT_TRUE(SaveJpegImage32(picture, Path("a.jpg"), 95));
        ASSERT_TRUE(LoadJpegImage32(back, Path("a.jpg")));
        ASSERT_EQ(back.width, 32);
        EXPECT_TRUE(NearColour(back.GetPixel(2, 8), 0xFFFFFFFF, 1)) << "level " << level;
        EXPECT_TRUE(NearColour(back.GetPixel(24, 8), 0xFF3080C0, 6));
    }
    if (!HavePeerTool(kMagickConvert)) return;
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("a.jpg"), peer));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_TRUE(NearColour(peer.Argb(x, y), back.GetPixel(x, y), 2));
}

TEST_F(JpegTgaTest, GreyJpegReadsOpaqueAndDamagedFilesFail)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    ASSERT_TRUE(MagickConvert("-size 40x30 gradient: -colorspace Gray -quality 90 " + Quote(Path("g.jpg"))));
    CImage32 picture;
    ASSERT_TRUE(LoadJpegImage32(picture, Path("g.jpg")));
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("g.jpg"), peer));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const TBpp32 c = picture.GetPixel(x, y);
            ASSERT_EQ(AlphaOf(c), 255);
            ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c));
            ASSERT_TRUE(NearColour(c, peer.Argb(x, y), 1));
        }

    const std::vector<uint8_t> good = Bytes("g.jpg");
    size_t sof = 0;
    for (size_t i = 2; i + 9 < good.size() && !sof; ++i)
        if (good[i] == 0xFF && (good[i + 1] == 0xC0 || good[i + 1] == 0xC2)) sof = i;
    ASSERT_NE(sof, 0u);
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<TCase> cases = {{"cut short", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
                                {"not a JPEG", {'n', 'o', 't'}},
                                {"too tall", good}};
    cases[2].bytes[sof + 5] = 0x9C;  // height 40000, big-endian
    cases[2].bytes[sof + 6] = 0x40;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("d.jpg", c.bytes);
        ClearImageIoError();
        EXPECT_FALSE(LoadJpegImage32(picture, Path("d.jpg")));
        EXPECT_FALSE(GetImageIoError().empty());
    }
    EXPECT_FALSE(LoadJpegImage32(picture, Path("missing.jpg")));

    // A header asking for far more pixels than the file codes (as fuzzing
    // found) stops at the first row its data lacks: a Huffman-coded scan
    // that meets a marker has run out.
    std::vector<uint8_t> huge = good;
    huge[sof + 5] = huge[sof + 7] = 0x0B;  // 3000 x 3000, big-endian
    huge[sof + 6] = huge[sof + 8] = 0xB8;
    WriteBytes("huge.jpg", huge);
    EXPECT_FALSE(LoadJpegImage32(picture, Path("huge.jpg")));
    EXPECT_NE(GetImageIoError().find("ends before the picture"), std::string::npos) << GetImageIoError();
}

enum class TJpegCoding { kHuffman, kArithmetic, kProgressive };

// A JPEG through libjpeg of `components` samples a pixel in `space`:
// `setUp` adjusts the coder after its defaults, `fillRow` writes row y.
std::vector<uint8_t> EncodedWithLibjpeg(int w, int h, int components, J_COLOR_SPACE space,
                                        const std::function<void(jpeg_compress_struct&)>& setUp,
                                        const std::function<void(int y, std::vector<uint8_t>& row)>& fillRow)
{
    jpeg_compress_struct codec;
    jpeg_error_mgr errors;
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = static_cast<JDIMENSION>(w);
    codec.image_height = static_cast<JDIMENSION>(h);
    codec.input_components = components;
    codec.in_color_space = space;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, 95, TRUE);
    setUp(codec);
    jpeg_start_compress(&codec, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * static_cast<size_t>(components), 0xFF);
    while (codec.next_scanline < codec.image_height) {
        fillRow(static_cast<int>(codec.next_scanline), row);
        JSAMPROW samples = row.data();
        jpeg_write_scanlines(&codec, &samples, 1);
    }
    jpeg_finish_compress(&codec);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&codec);
    std::free(buffer);
    return bytes;
}

// A JPEG of a colour ramp (red across, blue down), or of one flat colour,
// through libjpeg.
std::vector<uint8_t> EncodedJpeg(int w, int h, TJpegCoding coding, bool flat = false)
{
    const auto setUp = [coding](jpeg_compress_struct& codec) {
        if (coding == TJpegCoding::kArithmetic) codec.arith_code = TRUE;
        if (coding == TJpegCoding::kProgressive) jpeg_simple_progression(&codec);
    };
    return EncodedWithLibjpeg(w, h, 3, JCS_RGB, setUp, [w, h, flat](int y, std::vector<uint8_t>& row) {
        for (int x = 0; x < w && !flat; ++x) {
            row[3 * x] = static_cast<uint8_t>(x * 255 / w);
            row[3 * x + 1] = 0;
            row[3 * x + 2] = static_cast<uint8_t>(y * 255 / h);
        }
    });
}

// The place of the frame header (SOF) of an encoded JPEG.
size_t FrameHeaderAt(const std::vector<uint8_t>& bytes)
{
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2 || bytes[i + 1] == 0xC9)) return i;
    return 0;
}

TEST_F(JpegTgaTest, ArithmeticCodedPicturesRead)
{
    std::vector<uint8_t> bytes = EncodedJpeg(40, 30, TJpegCoding::kArithmetic);
    WriteBytes("a.jpg", bytes);
    CImage32 picture;
    ASSERT_TRUE(LoadJpegImage32(picture, Path("a.jpg"))) << GetImageIoError();
    ASSERT_EQ(picture.width, 40);
    ASSERT_EQ(picture.height, 30);
    EXPECT_TRUE(NearColour(picture.GetPixel(30, 20), MakeArgb(255, 30 * 255 / 40, 0, 20 * 255 / 30), 12));
}

// A file that lacks only its end marker, as some cameras write them, holds
// the whole picture when its one scan is Huffman-coded; cut inside its data,
// or made of several scans that may end between two, it is still refused.
TEST_F(JpegTgaTest, AMissingEndMarkerIsNoMissingPicture)
{
    const std::vector<uint8_t> whole = EncodedJpeg(40, 30, TJpegCoding::kHuffman);
    ASSERT_EQ(whole[whole.size() - 2], 0xFF);
    ASSERT_EQ(whole.back(), 0xD9);
    WriteBytes("whole.jpg", whole);
    CImage32 expected;
    ASSERT_TRUE(LoadJpegImage32(expected, Path("whole.jpg"))) << GetImageIoError();
    const auto withoutEnd = [](std::vector<uint8_t> bytes) {
        bytes.resize(bytes.size() - 2);
        return bytes;
    };
    const std::vector<uint8_t> progressive = EncodedJpeg(40, 30, TJpegCoding::kProgressive);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool reads;
    } cases[] = {
        {"one scan without the end marker", withoutEnd(whole), true},
        {"one scan cut inside its data", {whole.begin(), whole.end() - 40}, false},
        {"several scans without the end marker", withoutEnd(progressive), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("cut.jpg", c.bytes);
        CImage32 picture;
        ClearImageIoError();
        ASSERT_EQ(LoadJpegImage32(picture, Path("cut.jpg")), c.reads) << GetImageIoError();
        if (!c.reads) {
            EXPECT_NE(GetImageIoError().find("ends before the picture"), std::string::npos) << GetImageIoError();
            continue;
        }
        ASSERT_EQ(picture.width, 40);
        ASSERT_EQ(picture.height, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(picture.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
    }
}

// A JPEG of four inks through libjpeg: its left 8 x 8 block in `left`, its
// right one in `right` (cyan, magenta, yellow, black; 0 none, 255 full),
// stored in `space` (CMYK or YCCK), inverted under Adobe's marker as
// Adobe's programs do, or plain without it.
std::vector<uint8_t> EncodedInkJpeg(const uint8_t (&left)[4], const uint8_t (&right)[4], J_COLOR_SPACE space,
                                    bool adobe)
{
    const auto setUp = [space, adobe](jpeg_compress_struct& codec) {
        jpeg_set_colorspace(&codec, space);
        codec.write_Adobe_marker = adobe ? TRUE : FALSE;
    };
    return EncodedWithLibjpeg(16, 8, 4, JCS_CMYK, setUp, [&left, &right, adobe](int, std::vector<uint8_t>& row) {
        for (int x = 0; x < 16; ++x)
            for (int i = 0; i < 4; ++i)
                row[4 * x + i] = static_cast<uint8_t>((x < 8 ? left : right)[i] ^ (adobe ? 255 : 0));
    });
}

// Pictures made for print store four inks: they read as the colour the
// inks leave of white, whether stored plain or inverted under Adobe's
// marker, as CMYK or YCCK, and as ImageMagick itself shows its own.
TEST_F(JpegTgaTest, CmykPicturesReadAsTheColourOfTheirInks)
{
    const uint8_t magenta[4] = {0, 255, 0, 0}, halfBlackYellow[4] = {0, 0, 255, 128};
    const struct {
        const char* what;
        J_COLOR_SPACE space;
        bool adobe;
    } kinds[] = {{"plain CMYK", JCS_CMYK, false}, {"Adobe CMYK", JCS_CMYK, true}, {"Adobe YCCK", JCS_YCCK, true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        WriteBytes("ink.jpg", EncodedInkJpeg(magenta, halfBlackYellow, kind.space, kind.adobe));
        CImage32 picture;
        ASSERT_TRUE(LoadJpegImage32(picture, Path("ink.jpg"))) << GetImageIoError();
        ASSERT_EQ(picture.width, 16);
        EXPECT_TRUE(NearColour(picture.GetPixel(3, 4), 0xFFFF00FF, 6)) << std::hex << picture.GetPixel(3, 4);
        EXPECT_TRUE(NearColour(picture.GetPixel(12, 4), 0xFF7F7F00, 6)) << std::hex << picture.GetPixel(12, 4);
    }

    if (!HavePeerTool(kMagickConvert)) return;
    ASSERT_TRUE(
        MagickConvert("-size 40x30 gradient:orange-navy -colorspace CMYK -quality 95 " + Quote(Path("im.jpg"))));
    CImage32 picture;
    ASSERT_TRUE(LoadJpegImage32(picture, Path("im.jpg"))) << GetImageIoError();
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("im.jpg"), peer));
    ASSERT_EQ(picture.width, peer.width);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_TRUE(NearColour(picture.GetPixel(x, y), peer.Argb(x, y), 2)) << x << "," << y;
}

// What a picture may take is held to the memory given, whatever the file's
// length: a few hundred bytes of arithmetic-coded data declaring 20000 x
// 20000 (as fuzzing found) are refused before the picture is made, and so
// they are when padded to any length with a comment segment or with filler
// after the end. A blank page of a few hundred bytes still reads, and the
// whole-picture buffers libjpeg itself needs for a progressive picture are
// held to what the picture leaves.
TEST_F(JpegTgaTest, PicturesAreHeldToTheMemoryGivenNotToTheFileLength)
{
    constexpr uint64_t kGiven = uint64_t{1} << 30;
    std::vector<uint8_t> bytes = EncodedJpeg(40, 30, TJpegCoding::kArithmetic);
    const size_t sof = FrameHeaderAt(bytes);
    ASSERT_NE(sof, 0u);
    bytes[sof + 5] = bytes[sof + 7] = 0x4E;  // 20000 x 20000, big-endian
    bytes[sof + 6] = bytes[sof + 8] = 0x20;
    std::vector<uint8_t> comment = {0xFF, 0xD8, 0xFF, 0xFE, 0x7F, 0xFF};
    comment.resize(comment.size() + 0x7FFD, 'x');
    comment.insert(comment.end(), bytes.begin() + 2, bytes.end());
    std::vector<uint8_t> filler = bytes;
    filler.resize(filler.size() + 100000, 0);
    for (const auto& file : {bytes, comment, filler}) {
        WriteBytes("huge.jpg", file);
        CImage32 none;
        EXPECT_FALSE(LoadJpegImage32(none, Path("huge.jpg"), kGiven)) << file.size();
        EXPECT_NE(none.width, 20000);
        EXPECT_NE(GetImageIoError().find("Not enough memory"), std::string::npos) << GetImageIoError();
    }

    const std::vector<uint8_t> blank = EncodedJpeg(2480, 3508, TJpegCoding::kArithmetic, true);
    EXPECT_LT(blank.size(), 1000u);
    WriteBytes("blank.jpg", blank);
    CImage32 page;
    ASSERT_TRUE(LoadJpegImage32(page, Path("blank.jpg"), kGiven)) << GetImageIoError();
    EXPECT_EQ(page.GetPixel(2000, 3000), 0xFFFFFFFFu);

    WriteBytes("progressive.jpg", EncodedJpeg(1000, 1000, TJpegCoding::kProgressive));
    constexpr uint64_t kPictureBytes = 1000 * 1000 * 4;
    CImage32 progressive;
    EXPECT_FALSE(LoadJpegImage32(progressive, Path("progressive.jpg"), kPictureBytes + 100000));
    EXPECT_FALSE(GetImageIoError().empty());
    ASSERT_TRUE(LoadJpegImage32(progressive, Path("progressive.jpg"), kPictureBytes + (uint64_t{64} << 20)))
        << GetImageIoError();
    EXPECT_TRUE(NearColour(progressive.GetPixel(500, 500), MakeArgb(255, 500 * 255 / 1000, 0, 500 * 255 / 1000), 12));
}

TEST_F(JpegTgaTest, TgaWrittenWithFooterReadsBackWithAlpha)
{
    CImage32 picture;
    FillPicture(picture, 300, 7, false);
    picture.FillRect(0, 0, 200, 3, 0x80102030);  // long runs: packets of 128 at most
    ASSERT_TRUE(SaveTgaImage32(picture, Path("a.tga")));
    const std::vector<uint8_t> f = Bytes("a.tga");
    ASSERT_GT(f.size(), 44u);
    EXPECT_EQ(f[2], 10);
    EXPECT_EQ(f[16], 32);
    EXPECT_EQ(f[17], 0x20);
    EXPECT_EQ(std::string(f.end() - 18, f.end()), std::string("TRUEVISION-XFILE.\0", 18));
    CImage32 back;
    ASSERT_TRUE(LoadTgaImage32(back, Path("a.tga")));
    EXPECT_EQ(0, std::memcmp(back.pixels, picture.pixels, picture.BufferBytes()));
    if (!HavePeerTool(kMagickConvert)) return;
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("a.tga"), peer));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_EQ(peer.Argb(x, y), picture.GetPixel(x, y)) << x << "," << y;
}

// An uncompressed 2 x 2 TGA of `bits` with the descriptor's orientation.
std::vector<uint8_t> SmallTga(int type, int bits, uint8_t descriptor, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> f(18, 0);
    f[2] = static_cast<uint8_t>(type);
    f[12] = 2;
    f[14] = 2;
    f[16] = static_cast<uint8_t>(bits);
    f[17] = descriptor;
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

TEST_F(JpegTgaTest, TgaOrientationsDepthsAndDamage)
{
    // Stored bottom-up and top-down, the same picture.
    WriteBytes("up.tga", SmallTga(3, 8, 0x00, {30, 40, 10, 20}));
    WriteBytes("down.tga", SmallTga(3, 8, 0x20, {10, 20, 30, 40}));
    WriteBytes("mirror.tga", SmallTga(3, 8, 0x30, {20, 10, 40, 30}));
    for (const char* name : {"up.tga", "down.tga", "mirror.tga"}) {
        CImage32 p;
        ASSERT_TRUE(LoadTgaImage32(p, Path(name))) << name;
        EXPECT_EQ(p.GetPixel(0, 0), 0xFF0A0A0Au) << name;
        EXPECT_EQ(p.GetPixel(1, 1), 0xFF282828u) << name;
    }
    // 16 bits with every field 31 reads 248; 32 bits keep alpha; 16-bit
    // grey is grey and alpha, raw or run-length coded.
    WriteBytes("16.tga", SmallTga(2, 16, 0x20, {0xFF, 0x7F, 0, 0, 0, 0, 0, 0}));
    WriteBytes("32.tga", SmallTga(2, 32, 0x28, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    WriteBytes("grey16.tga", SmallTga(3, 16, 0x28, {0x40, 0x80, 0, 0, 0, 0, 0, 0}));
    WriteBytes("greyrle16.tga", SmallTga(11, 16, 0x28, {0x83, 0x40, 0x80}));
    CImage32 p;
    ASSERT_TRUE(LoadTgaImage32(p, Path("16.tga")));
    EXPECT_EQ(p.GetPixel(0, 0), 0xFFF8F8F8u);
    ASSERT_TRUE(LoadTgaImage32(p, Path("32.tga")));
    EXPECT_EQ(p.GetPixel(0, 0), 0x04030201u);
    for (const char* name : {"grey16.tga", "greyrle16.tga"}) {
        ASSERT_TRUE(LoadTgaImage32(p, Path(name))) << name << ": " << GetImageIoError();
        EXPECT_EQ(p.GetPixel(0, 0), 0x80404040u) << name;
    }

    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> runPastEnd = SmallTga(11, 8, 0x20, {0x85, 7});  // a run of 6 over 4 pixels
    std::vector<uint8_t> mappedWithoutMap = SmallTga(1, 8, 0x20, {0, 0, 0, 0});
    std::vector<uint8_t> zeroWidth = SmallTga(3, 8, 0x20, {0, 0, 0, 0});
    zeroWidth[12] = 0;
    std::vector<uint8_t> mapPastEnd = SmallTga(1, 8, 0x20, {0, 0, 0, 0});
    mapPastEnd[1] = 1;
    mapPastEnd[5] = 200;  // 200 entries
    mapPastEnd[7] = 24;
    std::vector<uint8_t> hugeRuns = SmallTga(10, 32, 0x20, {0xFF, 1, 2, 3, 4});  // 30000 x 30000 from one packet
    StoreLe16(&hugeRuns[12], 30000);
    StoreLe16(&hugeRuns[14], 30000);
    const TCase cases[] = {{"cut in the pixels", SmallTga(2, 24, 0x20, {1, 2, 3})},
                           {"runs far past the data", hugeRuns},
                           {"run past the picture", runPastEnd},
                           {"colour map missing", mappedWithoutMap},
                           {"colour map past the end", mapPastEnd},
                           {"zero width", zeroWidth},
                           {"cut in the header", {0, 0, 2}},
                           {"unknown type", SmallTga(6, 8, 0, {0, 0, 0, 0})}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("d.tga", c.bytes);
        ClearImageIoError();
        EXPECT_FALSE(LoadTgaImage32(p, Path("d.tga")));
        EXPECT_FALSE(GetImageIoError().empty());
    }
}

TEST_F(JpegTgaTest, ImageMagickTgaFilesOpen)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    const struct {
        const char* name;
        const char* options;
    } files[] = {
        {"rle32.tga", "-size 50x20 gradient:red-none -depth 8 -compress RLE "},
        {"raw24.tga", "-size 50x20 gradient:red-blue -alpha off -depth 8 -compress none "},
        {"mapped.tga", "-size 50x20 plasma:fractal -seed 5 -alpha off -colors 16 -type Palette -compress RLE "},
        {"grey.tga", "-size 50x20 gradient: -colorspace Gray -type Grayscale -depth 8 -compress none "},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(MagickConvert(std::string(file.options) + Quote(Path(file.name))));
        TPeerPicture peer;
        ASSERT_TRUE(MagickDecode(Path(file.name), peer));
        CImage32 p;
        ASSERT_TRUE(LoadTgaImage32(p, Path(file.name))) << GetImageIoError();
        for (int y = 0; y < peer.height; ++y)
            for (int x = 0; x < peer.width; ++x) {
                const uint32_t theirs = peer.Argb(x, y);
                if (AlphaOf(theirs) == 0) ASSERT_EQ(AlphaOf(p.GetPixel(x, y)), 0);
                else ASSERT_EQ(p.GetPixel(x, y), theirs) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace vorn
