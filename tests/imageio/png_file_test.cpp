/*
 * Exercises PNG reading and writing in three ways: images saved and loaded back, small files
 * assembled byte by byte, and files exchanged with ImageMagick's convert. A read takes two steps,
 * Open on a decoder and then one conversion into a tiled or flat image, so looking at the same
 * file through both conversions takes two decoders. Failures come back as false, with the reason
 * left in GetImageIoError for the test to check or print.
 */
#include "imageio/png_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include <zlib.h>

#include "support/file_size_limit.h"
#include "image_fixture.h"
#include "peer_tools.h"

namespace vorn {
namespace {

using PngFileTest = ImageFileTest;

TEST_F(PngFileTest, EachDepthRoundTrips)
{
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    FillPattern32(i32, 130, 9, false);  // two tile columns
    FillPattern8(i8, 130, 9);
    FillPattern1(i1, 130, 9);
    ASSERT_TRUE(SavePngTile32Rgba(Path("a.png"), i32, nullptr));
    ASSERT_TRUE(SavePngTile32Rgb(Path("b.png"), i32, nullptr));
    ASSERT_TRUE(SavePngTile8(Path("c.png"), i8, nullptr));
    ASSERT_TRUE(SavePngTile1(Path("d.png"), i1, nullptr));

    CPngDecoder a;
    ASSERT_TRUE(a.Open(Path("a.png")));
    EXPECT_EQ(a.GetOutputBits(), 32);
    CImageTile32 r32;
    ASSERT_TRUE(PngToTile32(a, r32, nullptr));
    EXPECT_TRUE(SamePixels(i32, r32));

    CPngDecoder b;
    ASSERT_TRUE(b.Open(Path("b.png")));
    EXPECT_EQ(b.GetOutputBits(), 24);
    CImage32 picture;
    ASSERT_TRUE(PngToImage32(b, picture, nullptr));
    EXPECT_EQ(picture.GetPixel(5, 3), i32.GetPixel(5, 3) | 0xFF000000u);  // alpha dropped, colour kept

    // An 8-bit layer comes back as 8-bit with the same ink; a 1-bit layer
    // as 8-bit ink 0 and 255.
    CPngDecoder c;
    ASSERT_TRUE(c.Open(Path("c.png")));
    EXPECT_TRUE(c.IsGrey());
    CImageTile8 r8;
    ASSERT_TRUE(PngToTile8(c, r8, nullptr));
    EXPECT_TRUE(SamePixels(i8, r8));
    CPngDecoder d;
    ASSERT_TRUE(d.Open(Path("d.png")));
    // r8 still holds the picture from c.png here. The loop below compares the full 130 x 9 area,
    // so ink left over from it would show up as a mismatch.
    ASSERT_TRUE(PngToTile8(d, r8, nullptr));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 130; ++x) ASSERT_EQ(r8.GetPixel(x, y), i1.GetPixel(x, y) ? 255 : 0);

    // The 8-bit conversion refuses colour files; a decoder reads once.
    CPngDecoder e;
    ASSERT_TRUE(e.Open(Path("a.png")));
    EXPECT_FALSE(PngToTile8(e, r8, nullptr));
    // The refused conversion does not make the decoder fresh again: a second Open fails even for a
    // file that opened before.
    EXPECT_FALSE(e.Open(Path("a.png")));
}

// A 2 x 1 file of 8-bit samples: colour type, palette (none when empty),
// transparency chunk and the row's samples.
std::vector<uint8_t> SmallPng(uint8_t colourType, const std::vector<uint8_t>& palette,
                              const std::vector<uint8_t>& transparency, std::vector<uint8_t> row)
{
    std::vector<uint8_t> f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: length, type, data, CRC, with both numbers high byte first. The length
    // counts the data alone, so it is taken before the type is put in front; the CRC covers type
    // and data, so it is computed after.
    auto chunk = [&f](const char* type, std::vector<uint8_t> data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<uint8_t>(n >> s));
        data.insert(data.begin(), type, type + 4);
        f.insert(f.end(), data.begin(), data.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<uint8_t>(crc >> s));
    };
    // Thirteen header bytes: width 2, height 1, depth 8, the colour type, then zeros for
    // compression, filter method and no interlacing.
    chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 1, 8, colourType, 0, 0, 0});
    if (!palette.empty()) chunk("PLTE", palette);
    // The format wants tRNS after PLTE and before IDAT, so the order of these calls matters.
    chunk("tRNS", transparency);
    row.insert(row.begin(), 0);  // filter none
    // `packed` goes in as the buffer's capacity, the worst case for this row, and comes back from
    // compress as the length used; the resize then trims the spare bytes so that they do not end
    // up in the chunk.
    uLongf packed = compressBound(static_cast<uLong>(row.size()));
    std::vector<uint8_t> idat(packed);
    // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(compress(idat.data(), &packed, row.data(), static_cast<uLong>(row.size())), Z_OK);
    idat.resize(packed);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return f;
}

// A palette of three entries, the first two with alpha from the
// transparency chunk (0 and 128), the third opaque; pixels 0 and 2.
TEST_F(PngFileTest, PaletteFilesKeepTheirTransparency)
{
    WriteBytes("pal.png", SmallPng(3, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}, {0, 2}));
    CPngDecoder a, b;
    CImage32 picture;
    ASSERT_TRUE(a.Open(Path("pal.png"))) << GetImageIoError();
    EXPECT_FALSE(a.IsGrey());
    ASSERT_TRUE(PngToImage32(a, picture, nullptr)) << GetImageIoError();
    // Index 0 is red with alpha 0, and its colour survives although nothing of it shows. Index 2
    // lies past the two tRNS entries and so is opaque blue.
    EXPECT_EQ(picture.GetPixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(picture.GetPixel(1, 0), 0xFF0000FFu);
    CImageTile32 tiled;
    ASSERT_TRUE(b.Open(Path("pal.png")) && PngToTile32(b, tiled, nullptr)) << GetImageIoError();
    EXPECT_EQ(tiled.GetPixel(0, 0), 0x00FF0000u);
    // No pixel uses entry 1, so its alpha of 128 can only be checked in the palette itself.
    EXPECT_EQ(b.GetPalette()[1], 0x8000FF00u);
}

// An RGB or grey file's transparency chunk names one colour or grey that
// is transparent: such a grey file reads as grey plus alpha, not as ink.
TEST_F(PngFileTest, RgbAndGreyFilesKeepTheirTransparentColour)
{
    // tRNS stores each sample in two bytes even at depth 8, hence {0, 0x10, ...} against a pixel
    // sample of 0x10. In both files the first pixel equals the key and the second does not.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        uint32_t opaque;  // the second pixel
    } cases[] = {
        {"rgb", SmallPng(2, {}, {0, 0x10, 0, 0x20, 0, 0x30}, {0x10, 0x20, 0x30, 1, 2, 3}), 0xFF010203u},
        {"grey", SmallPng(0, {}, {0, 0x80}, {0x80, 0x40}), 0xFF404040u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("key.png", c.file);
        CPngDecoder a, b;
        CImage32 picture;
        ASSERT_TRUE(a.Open(Path("key.png")) && PngToImage32(a, picture, nullptr)) << GetImageIoError();
        EXPECT_FALSE(a.IsGrey());
        EXPECT_EQ(AlphaOf(picture.GetPixel(0, 0)), 0);
        EXPECT_EQ(picture.GetPixel(1, 0), c.opaque);
        CImageTile32 tiled;
        ASSERT_TRUE(b.Open(Path("key.png")) && PngToTile32(b, tiled, nullptr)) << GetImageIoError();
        EXPECT_EQ(AlphaOf(tiled.GetPixel(0, 0)), 0);
        EXPECT_EQ(tiled.GetPixel(1, 0), c.opaque);
    }
}

TEST_F(PngFileTest, DamagedFilesEndWithFalseAndAReason)
{
    CImageTile32 image;
    FillPattern32(image, 40, 30, false);
    ASSERT_TRUE(SavePngTile32Rgba(Path("good.png"), image, nullptr));
    const std::vector<uint8_t> good = Bytes("good.png");
    struct TCase {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything.
        void (*spoil)(std::vector<uint8_t>&);
    };
    // The offsets follow from the layout: 8 signature bytes, 4 of length and 4 of type put the
    // width at 16 and the height at 20. Cutting at 20 bytes therefore keeps the width and loses
    // the height.
    const TCase cases[] = {
        {"no signature", [](std::vector<uint8_t>& f) { f[1] = 'X'; }},
        {"cut in the header", [](std::vector<uint8_t>& f) { f.resize(20); }},
        {"cut in the pixels", [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); }},
        {"width over the limit", [](std::vector<uint8_t>& f) { StoreLe32(&f[16], 0x409C0000); }},  // 40000 big-endian
        {"spoilt pixel data", [](std::vector<uint8_t>& f) {
             // Starts beyond the signature and IHDR, which end at byte 33, and stops short of the
             // 12-byte IEND, so the damage falls between them.
             for (size_t i = 60; i < f.size() - 20; i += 7) f[i] ^= 0x5A;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> f = good;
        c.spoil(f);
        WriteBytes("bad.png", f);
        // Without this, a reason left by the previous case would satisfy the check below.
        ClearImageIoError();
        CPngDecoder decoder;
        CImage32 picture;
        // Damage may surface in Open or only once the pixels are read; either one counts as a
        // refusal.
        const bool read = decoder.Open(Path("bad.png")) && PngToImage32(decoder, picture, nullptr);
        EXPECT_FALSE(read);
        EXPECT_FALSE(GetImageIoError().empty());
    }
    // A valid header asking for more pixels than the data could ever hold
    // is refused before any pixel memory is taken.
    std::vector<uint8_t> huge = good;
    // Stored little-endian, 0x30750000 becomes the bytes 00 00 75 30, which read big-endian are
    // 0x7530 = 30000.
    StoreLe32(&huge[16], 0x30750000);  // 30000 x 30000, big-endian
    StoreLe32(&huge[20], 0x30750000);
    // The header's CRC covers 17 bytes from offset 12, 4 of type and 13 of data, and is stored at
    // 29. It is renewed so that the refusal comes from the size and not from a checksum mismatch,
    // as the message check requires.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &huge[12], 17));
    for (int k = 0; k < 4; ++k) huge[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
    WriteBytes("huge.png", huge);
    CPngDecoder decoder;
    EXPECT_FALSE(decoder.Open(Path("huge.png")));
    EXPECT_NE(GetImageIoError().find("larger than its data"), std::string::npos) << GetImageIoError();

    CPngDecoder none;
    EXPECT_FALSE(none.Open(Path("missing.png")));
    CImage32 picture;
    // Converting with a decoder whose Open failed must also return false.
    EXPECT_FALSE(PngToImage32(none, picture, nullptr));
}

TEST_F(PngFileTest, AFailedWriteKeepsTheOldFile)
{
    Write("keep.png", "old");
    CImageTile32 image;
    // The picture has to encode to more than the 1000 bytes allowed below, or the save would
    // succeed; keep that in mind when changing its size or pattern.
    FillPattern32(image, 300, 300, false);
    {
        CFileSizeLimit limit(1000);
        EXPECT_FALSE(SavePngTile32Rgba(Path("keep.png"), image, nullptr));
    }
    EXPECT_FALSE(GetImageIoError().empty());
    EXPECT_EQ(Read("keep.png"), "old");
}

TEST_F(PngFileTest, ImageMagickAgreesBothWays)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    CImageTile32 image;
    FillPattern32(image, 21, 8, false);
    ASSERT_TRUE(SavePngTile32Rgba(Path("ours.png"), image, nullptr));
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("ours.png"), peer));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 21; ++x) {
            const TBpp32 c = image.GetPixel(x, y);
            // Colour under alpha 0 is not compared, since it is invisible; all other pixels must
            // match exactly.
            if (AlphaOf(c) != 0) ASSERT_EQ(peer.Argb(x, y), c) << x << "," << y;
        }

    // ImageMagick's files of each colour type, 16-bit and interlaced ones
    // included, decode to what ImageMagick itself reads (16-bit samples keep
    // their high byte, where ImageMagick rounds: one step apart at most).
    const struct {
        const char* name;
        const char* options;
    } files[] = {
        {"rgb16.png", "-size 33x9 gradient:red-blue -depth 16 PNG48:"},
        {"rgba16.png", "-size 33x9 gradient:red-none -depth 16 PNG64:"},
        {"grey1.png", "-size 33x9 pattern:checkerboard -monochrome -depth 1 PNG8:"},
        {"grey8.png", "-size 33x9 gradient: -colorspace Gray -depth 8 "},
        {"greyalpha.png", "-size 33x9 gradient:black-none -colorspace Gray -type GrayscaleAlpha -depth 8 "},
        {"palette4.png", "-size 33x9 plasma:fractal -seed 3 -colors 12 -depth 4 -type Palette "},
        {"interlaced.png", "-size 33x9 gradient:yellow-green -depth 8 -interlace PNG PNG24:"},
        {"plain.png", "-size 33x9 gradient:yellow-green -depth 8 -interlace none PNG24:"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::string options = file.options;
        // Only the last character decides. Options ending in ':' close with a format prefix that
        // must join the file name in one quoted argument, as in 'PNG48:<path>'; the others end in
        // a space, which keeps the path a separate argument.
        const bool prefixed = options.back() == ':';
        ASSERT_TRUE(MagickConvert(options.substr(0, prefixed ? options.rfind(' ') + 1 : options.size()) +
                                  Quote((prefixed ? options.substr(options.rfind(' ') + 1) : "") + Path(file.name))));
        ASSERT_TRUE(MagickDecode(Path(file.name), peer));
        CPngDecoder decoder;
        CImage32 picture;
        ASSERT_TRUE(decoder.Open(Path(file.name))) << GetImageIoError();
        ASSERT_TRUE(PngToImage32(decoder, picture, nullptr)) << GetImageIoError();
        for (int y = 0; y < peer.height; ++y)
            for (int x = 0; x < peer.width; ++x) {
                const uint32_t ours = picture.GetPixel(x, y), theirs = peer.Argb(x, y);
                // The tolerance covers alpha too. For example, the 16-bit sample 0x12FF keeps 0x12
                // as its high byte but rounds to 0x13.
                if (AlphaOf(theirs) == 0) ASSERT_EQ(AlphaOf(ours), 0) << x << "," << y;
                else ASSERT_TRUE(NearColour(ours, theirs, 1)) << x << "," << y << ": " << ours << " " << theirs;
            }
    }
    // Both files were written by the loop above from the same gradient, so interlacing must make
    // no difference: here the buffers have to be identical, without the tolerance of one step.
    CPngDecoder a, b;
    CImage32 pa, pb;
    ASSERT_TRUE(a.Open(Path("interlaced.png")) && PngToImage32(a, pa, nullptr));
    ASSERT_TRUE(b.Open(Path("plain.png")) && PngToImage32(b, pb, nullptr));
    EXPECT_EQ(0, std::memcmp(pa.pixels, pb.pixels, pa.BufferBytes()));
}

}  // namespace
}  // namespace vorn
