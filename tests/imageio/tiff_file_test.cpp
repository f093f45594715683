/*
 * Checks the TIFF writer and reader against each other, against files altered byte by byte, and
 * against ImageMagick. Pattern images are saved at 24, 8 and 1 bit, then loaded either into tiled
 * images by LoadTiffTile or into plain ones by LoadTiffImage; the caller passes a pointer for each
 * depth it can take and learns from `depth` which one was filled. The altering tests start from a
 * written file and patch its directory through fixed byte positions, so they depend on the
 * writer's exact layout. The memory ceiling and the last error text outlive a single load, which
 * is why tests reset them.
 */
#include "imageio/tiff_file.h"

#include <gtest/gtest.h>

#include "foundation/binary_file.h"
#include "foundation/bit_ops.h"
#include "foundation/pixel_rules.h"
#include "image_fixture.h"
#include "peer_tools.h"
#include "platform/memory_status.h"

namespace vorn {
namespace {

class TiffFileTest : public ImageFileTest {
protected:
    // A small grey file of our writer's layout, as bytes to spoil.
    std::vector<uint8_t> Written8(const char* name)
    {
        CImageTile8 image;
        FillPattern8(image, 4, 3);
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value. The 4 x 3 image gives 162 bytes of header and directory plus 12 of pixels, 174 in
        // all.
        EXPECT_TRUE(SaveTiffTile8(image, 72, Path(name), nullptr));
        return Bytes(name);
    }
};

// The value field of the directory entry with `tag` in a file we wrote.
uint32_t EntryValue(const std::vector<uint8_t>& f, uint16_t tag)
{
    // Byte 4 of the header holds the directory's offset. The directory is a 16-bit entry count
    // followed by 12-byte entries: tag at +0, type at +2, count at +4, value at +8.
    const uint32_t dir = LoadLe32(&f[4]);
    for (uint32_t i = 0; i < LoadLe16(&f[dir]); ++i) {
        const uint8_t* e = &f[dir + 2 + 12 * i];
        if (LoadLe16(e) == tag) return LoadLe32(e + 8);
    }
    // Tag not found; the value differs from every offset and size the tests expect.
    return 0xFFFFFFFFu;
}

TEST_F(TiffFileTest, WrittenLayoutAndRoundTripOfEachDepth)
{
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    FillPattern32(i32, 7, 5, false);
    FillPattern8(i8, 7, 5);
    FillPattern1(i1, 9, 5);
    ASSERT_TRUE(SaveTiffTile32(i32, 300, Path("a.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile8(i8, 300, Path("b.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile1(i1, 300, Path("c.tif"), nullptr));
    // The directory starts at 8: a 2-byte count and 11 entries of 12 bytes end at 142, the
    // next-directory offset at 146, and two 8-byte resolutions at 162. The 24-bit file needs 6
    // bytes more, the size of three 16-bit sample depths, hence 168. A 1-bit row of 9 pixels
    // rounds up to 2 bytes.
    const struct {
        const char* name;
        uint32_t data, bytes;
    } layouts[] = {{"a.tif", 168, 7 * 5 * 3}, {"b.tif", 162, 7 * 5}, {"c.tif", 162, 2 * 5}};
    for (const auto& l : layouts) {
        const std::vector<uint8_t> f = Bytes(l.name);
        EXPECT_EQ(LoadLe32(&f[4]), 8u);
        EXPECT_EQ(LoadLe16(&f[8]), 11);
        EXPECT_EQ(LoadLe32(&f[142]), 0u);  // no next directory
        EXPECT_EQ(EntryValue(f, 273), l.data);
        EXPECT_EQ(EntryValue(f, 279), l.bytes);
        // The pixels are the last thing in the file, with no padding after them; the fill order
        // test relies on this.
        EXPECT_EQ(f.size(), l.data + l.bytes);
    }

    CImageTile32 r32;
    CImageTile8 r8;
    CImageTile1 r1;
    // Starting from 600 makes a resolution of 300 proof that the file's value was read.
    int resolution = 600, depth = 0;
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("a.tif"), nullptr));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(resolution, 300);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            TBpp32 c = i32.GetPixel(x, y);
            // The file has no alpha: fully transparent pixels come back white and opaque ones
            // unchanged. Partly transparent ones are left to the test with many tiles, which works
            // out the blend.
            if (AlphaOf(c) == 0) { EXPECT_EQ(r32.GetPixel(x, y), 0xFFFFFFFFu); }
            if (AlphaOf(c) == 255) { EXPECT_EQ(r32.GetPixel(x, y), c); }
        }
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("b.tif"), nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_TRUE(SamePixels(i8, r8));
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("c.tif"), nullptr));
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(SamePixels(i1, r1));

    CImage8 p8;
    ASSERT_TRUE(LoadTiffImage(nullptr, &p8, nullptr, &resolution, &depth, Path("b.tif"), nullptr));
    EXPECT_EQ(p8.GetPixel(3, 2), i8.GetPixel(3, 2));
    // A reader given no image of the file's depth refuses it.
    EXPECT_FALSE(LoadTiffImage(nullptr, nullptr, nullptr, &resolution, &depth, Path("c.tif"), nullptr));
}

// Pictures of several tiles each way, widths not whole tiles: the rows of
// every tile row come back as written, 32-bit pixels flattened onto white
// (an absent tile as white), the pixel data exactly width x height x 3.
TEST_F(TiffFileTest, ManyTilesRoundTripOfEachDepth)
{
    constexpr int kW = 300, kH = 270;
    CImageTile32 i32;
    CImageTile8 i8;
    CImageTile1 i1;
    FillPattern32(i32, kW, kH, false);
    // Freed before saving, so the writer meets a tile without pixels in the middle of the picture.
    i32.FreeTile(1, 1);
    FillPattern8(i8, kW, kH);
    FillPattern1(i1, kW, kH);
    ASSERT_TRUE(SaveTiffTile32(i32, 300, Path("a.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile8(i8, 300, Path("b.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile1(i1, 300, Path("c.tif"), nullptr));
    // 300 x 270 x 3 is 243000 bytes of pixels, 243168 with the 168 in front; rows padded to whole
    // tiles would make the file larger.
    EXPECT_EQ(Bytes("a.tif").size(), 168u + kW * kH * 3);

    CImageTile32 r32;
    CImageTile8 r8;
    CImageTile1 r1;
    int resolution = 0, depth = 0;
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("a.tif"), nullptr));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            TBpp32 c = i32.GetPixel(x, y);
            // Blends `c` in place, so the expected value comes from the source pixel and not from
            // the file.
            FlattenOntoWhite(c);
            ASSERT_EQ(r32.GetPixel(x, y), c) << x << "," << y;
        }
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("b.tif"), nullptr));
    EXPECT_TRUE(SamePixels(i8, r8));
    ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("c.tif"), nullptr));
    EXPECT_TRUE(SamePixels(i1, r1));
}

// Overwrites the value of the entry with `tag` and leaves its type and count alone; an absent tag
// changes nothing. Writing 32 bits also suits 16-bit fields, since in little-endian order the low
// half comes first.
void SetEntry(std::vector<uint8_t>& f, uint16_t tag, uint32_t value)
{
    const uint32_t dir = LoadLe32(&f[4]);
    for (uint32_t i = 0; i < LoadLe16(&f[dir]); ++i)
        if (LoadLe16(&f[dir + 2 + 12 * i]) == tag) StoreLe32(&f[dir + 2 + 12 * i + 8], value);
}

TEST_F(TiffFileTest, PhotometricAndResolutionRules)
{
    std::vector<uint8_t> f = Written8("g.tif");
    SetEntry(f, 262, 1);             // BlackIsZero
    StoreLe32(&f[146], 600);         // XResolution 600/1
    StoreLe32(&f[154], 300);         // YResolution 300/1 comes last and wins
    WriteBytes("h.tif", f);
    CImageTile8 image;
    int resolution = 600, depth = 0;
    ASSERT_TRUE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("h.tif"), nullptr));
    EXPECT_EQ(resolution, 300);
    // The stored byte at (1, 1) is 19 + 7 = 26. With zero meaning black it is a brightness, while
    // the image holds ink, so it loads as 255 - 26 = 229.
    EXPECT_EQ(image.GetPixel(1, 1), 255 - ((19 + 7) & 255));

    // Dots per centimetre are converted: 300 dpi is stored as 11811/100.
    SetEntry(f, 296, 3);
    // 118.11 dots per centimetre times 2.54 is 299.9994, so the reader has to round: cutting off
    // would give 299. XResolution still says 600, which would come out as 1524, so the result also
    // shows YResolution winning again.
    StoreLe32(&f[154], 11811);
    StoreLe32(&f[158], 100);
    WriteBytes("cm.tif", f);
    ASSERT_TRUE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("cm.tif"), nullptr));
    EXPECT_EQ(resolution, 300);

    StoreLe32(&f[150], 0);
    StoreLe32(&f[158], 0);           // denominators 0
    WriteBytes("z.tif", f);
    // Reset to a value the file doesn't contain: with both denominators zero the reader must leave
    // the caller's resolution as it is and still load the picture.
    resolution = 600;
    ASSERT_TRUE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("z.tif"), nullptr));
    EXPECT_EQ(resolution, 600);
}

// FillOrder 2 stores the bits of every byte leftmost-lowest: a file of
// ours with its pixel bytes so reversed, and the tag saying so in place of
// ResolutionUnit, reads back the same at every depth.
TEST_F(TiffFileTest, FillOrderTwoReadsTheSamePixels)
{
    CImageTile32 i32, r32;
    CImageTile8 i8, r8;
    CImageTile1 i1, r1;
    // A 24-bit file can't carry alpha, so the exact comparison below needs opaque pixels.
    FillPattern32(i32, 7, 5, true);
    FillPattern8(i8, 7, 5);
    FillPattern1(i1, 9, 5);
    ASSERT_TRUE(SaveTiffTile32(i32, 300, Path("a.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile8(i8, 300, Path("b.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile1(i1, 300, Path("c.tif"), nullptr));
    for (const char* name : {"a.tif", "b.tif", "c.tif"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> f = Bytes(name);
        const uint32_t dir = LoadLe32(&f[4]);
        // Renaming an entry instead of inserting one keeps the entry count and every offset in the
        // file valid.
        for (uint32_t i = 0; i < LoadLe16(&f[dir]); ++i)
            if (LoadLe16(&f[dir + 2 + 12 * i]) == 296) StoreLe16(&f[dir + 2 + 12 * i], 266);
        SetEntry(f, 266, 2);
        // Pixel data runs from the strip offset (273) to the end of the file, so this reverses all
        // of it and nothing of the directory.
        for (size_t i = EntryValue(f, 273); i < f.size(); ++i) ReverseBits8(f[i]);
        WriteBytes("lsb.tif", f);
        int resolution = 600, depth = 0;
        ASSERT_TRUE(LoadTiffTile(&r32, &r8, &r1, &resolution, &depth, Path("lsb.tif"), nullptr)) << GetImageIoError();
        // The loader fills the image of the file's own depth, so one of these three comparisons
        // applies to each file; the other two images are empty or left from an earlier round.
        if (depth == 24) EXPECT_TRUE(SamePixels(i32, r32));
        if (depth == 8) EXPECT_TRUE(SamePixels(i8, r8));
        if (depth == 1) EXPECT_TRUE(SamePixels(i1, r1));
    }
}

TEST_F(TiffFileTest, DamagedFilesAreRefusedWithAReason)
{
    const std::vector<uint8_t> good = Written8("g.tif");
    struct TCase {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(std::vector<uint8_t>&);
        const char* reason;
    };
    // Each case spoils one property of a good file and names a piece of the expected message, so a
    // refusal for some other reason fails the test. Entry 5, at byte 10 + 12 * 5 = 70, is the
    // strip offsets entry (273): retagging it as 999 leaves the file without strips, and as 324
    // makes it look tiled. A count of 5000 entries would need 60000 bytes in a file of 174.
    const TCase cases[] = {
        {"big-endian", [](std::vector<uint8_t>& f) { f[0] = f[1] = 'M'; }, "not a little-endian"},
        {"directory past the end", [](std::vector<uint8_t>& f) { StoreLe32(&f[4], 100000); }, "directory lies outside"},
        {"entry count past the end", [](std::vector<uint8_t>& f) { StoreLe16(&f[8], 5000); },
         "directory passes the end"},
        {"strip past the end", [](std::vector<uint8_t>& f) { SetEntry(f, 273, 0xFFFFFFF0u); }, "rows pass the end"},
        {"cut inside the rows", [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }, "rows pass the end"},
        {"width over the limit", [](std::vector<uint8_t>& f) { SetEntry(f, 256, 40000); }, "size is out of range"},
        {"zero height", [](std::vector<uint8_t>& f) { SetEntry(f, 257, 0); }, "size is out of range"},
        {"16-bit samples", [](std::vector<uint8_t>& f) { SetEntry(f, 258, 16); }, "unsupported kind"},
        {"compressed", [](std::vector<uint8_t>& f) { SetEntry(f, 259, 5); }, "compressed files"},
        {"no strips", [](std::vector<uint8_t>& f) { SetEntry(f, 273, 0), StoreLe16(&f[10 + 12 * 5], 999); },
         "holds no pixel data"},
        {"tiles, no strips", [](std::vector<uint8_t>& f) { StoreLe16(&f[10 + 12 * 5], 324); }, "tiled files"},
        {"empty file", [](std::vector<uint8_t>& f) { f.clear(); }, "cannot be read"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so damage doesn't add up.
        std::vector<uint8_t> f = good;
        c.spoil(f);
        WriteBytes("d.tif", f);
        CImageTile8 image;
        CImage8 plain;
        int resolution = 600, depth = 0;
        // Drops the message of the case before, so the text checked below comes from this load.
        ClearImageIoError();
        EXPECT_FALSE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("d.tif"), nullptr));
        EXPECT_NE(GetImageIoError().find(c.reason), std::string::npos) << GetImageIoError();
        EXPECT_FALSE(LoadTiffImage(nullptr, &plain, nullptr, &resolution, &depth, Path("d.tif"), nullptr));
    }
}

// A grey file of `width` x `height` (BlackIsZero) whose strips, a row each,
// all hold its one stored row.
std::vector<uint8_t> SharedStripFile(uint32_t width, uint32_t height)
{
    // The directory ends at 8 + 2 + 96 + 4 = 110, where the shared row starts; the table of strip
    // offsets follows it. For 1000 x 1000 the table is at 1110 and the file is 5110 bytes long.
    const uint32_t entries = 8, rowAt = 8 + 2 + entries * 12 + 4, offsetsAt = rowAt + width;
    // The vector starts zeroed, which also sets the next-directory offset at 106 to 0, meaning
    // none follows.
    std::vector<uint8_t> f(offsetsAt + 4 * height);
    f[0] = f[1] = 'I';
    StoreLe16(&f[2], 42);
    StoreLe32(&f[4], 8);
    StoreLe16(&f[8], entries);
    // Each row is tag, type (3 is 16-bit, 4 is 32-bit), count and value. The value of 273 is the
    // position of the offset table, which holds for a height of 2 or more: a single 32-bit offset
    // would be stored in the entry itself. There is no byte count entry (279), so the reader has
    // to manage without it.
    const uint32_t fields[][4] = {{256, 4, 1, width}, {257, 4, 1, height},         {258, 3, 1, 8}, {259, 3, 1, 1},
                                  {262, 3, 1, 1},     {273, 4, height, offsetsAt}, {277, 3, 1, 1}, {278, 4, 1, 1}};
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* e = &f[10 + 12 * i];
        StoreLe16(e, static_cast<uint16_t>(fields[i][0]));
        StoreLe16(e + 2, static_cast<uint16_t>(fields[i][1]));
        StoreLe32(e + 4, fields[i][2]);
        StoreLe32(e + 8, fields[i][3]);
    }
    for (uint32_t x = 0; x < width; ++x) f[rowAt + x] = static_cast<uint8_t>(x * 7);
    // Every strip offset points at the same row, so height costs 4 bytes a row whatever the width.
    for (uint32_t y = 0; y < height; ++y) StoreLe32(&f[offsetsAt + 4 * y], rowAt);
    return f;
}

// Strips may share their rows, so a file of one row can declare a picture
// of any size: one larger than the memory the system can give is refused
// before its pixels are taken, one within it reads every row from the
// shared one.
TEST_F(TiffFileTest, SharedStripsAreHeldToTheAvailableMemory)
{
    WriteBytes("s.tif", SharedStripFile(1000, 1000));  // 5 kB for 1 MB of ink
    // Lifts the ceiling when the test is left, also by a failing ASSERT, so that later tests in
    // the same process don't run under it.
    struct TCeiling {
        ~TCeiling() { SetMemoryCeiling(0); }
    } restore;
    // Exactly the 1,000,000 bytes the grey pixels take, and still refused: the pixels alone may
    // not use up all the memory there is.
    SetMemoryCeiling(1000 * 1000);
    CImageTile8 image;
    CImage8 plain;
    int resolution = 600, depth = 0;
    ClearImageIoError();
    EXPECT_FALSE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("s.tif"), nullptr));
    // rfind with position 0 matches at the very start, so the message must begin with these words.
    EXPECT_EQ(GetImageIoError().rfind("Not enough memory", 0), 0u) << GetImageIoError();
    EXPECT_FALSE(LoadTiffImage(nullptr, &plain, nullptr, &resolution, &depth, Path("s.tif"), nullptr));

    SetMemoryCeiling(0);
    ASSERT_TRUE(LoadTiffTile(nullptr, &image, nullptr, &resolution, &depth, Path("s.tif"), nullptr));
    ASSERT_EQ(image.height, 1000);
    // The first and last rows both come from the one stored row: 9 * 7 = 63, loaded as ink 255 -
    // 63 = 192.
    for (int y : {0, 999}) EXPECT_EQ(image.GetPixel(9, y), 255 - 63);
}

TEST_F(TiffFileTest, ImageMagickAgreesBothWays)
{
    if (!HavePeerTool(kMagickConvert)) GTEST_SKIP() << "ImageMagick is not installed";
    CImageTile32 i32;
    FillPattern32(i32, 11, 6, true);
    CImageTile1 i1;
    FillPattern1(i1, 11, 6);
    ASSERT_TRUE(SaveTiffTile32(i32, 350, Path("o24.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile1(i1, 350, Path("o1.tif"), nullptr));
    TPeerPicture peer;
    ASSERT_TRUE(MagickDecode(Path("o24.tif"), peer));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 11; ++x) ASSERT_EQ(peer.Argb(x, y), i32.GetPixel(x, y));
    ASSERT_TRUE(MagickDecode(Path("o1.tif"), peer));
    // A set bit is ink, so 1 must appear to the other program as opaque black and 0 as white.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 11; ++x) ASSERT_EQ(peer.Argb(x, y), i1.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
    EXPECT_EQ(RunCommand(std::string(kMagickIdentify) + " -format '%x' " + Quote(Path("o24.tif"))), "350");

    // ImageMagick's own uncompressed files, several strips and the
    // directory behind the pixels, open in ours.
    ASSERT_TRUE(MagickConvert("-size 300x70 gradient:red-blue -alpha off -type TrueColor -depth 8 -compress none "
                              "-density 200 -units PixelsPerInch " + Quote(Path("m24.tif"))));
    ASSERT_TRUE(MagickConvert("-size 300x70 gradient: -alpha off -type Grayscale -depth 8 -compress none " +
                              Quote(Path("m8.tif"))));
    ASSERT_TRUE(MagickConvert("-size 300x70 pattern:checkerboard -alpha off -monochrome -type Bilevel -depth 1 -compress none " +
                              Quote(Path("m1.tif"))));
    for (const char* name : {"m24.tif", "m8.tif", "m1.tif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(MagickDecode(Path(name), peer)) << RunCommand(std::string(kMagickIdentify) + " " + Quote(Path(name)) + " 2>&1");
        CImage32 c32;
        CImage8 c8;
        CImage1 c1;
        int resolution = 600, depth = 0;
        ASSERT_TRUE(LoadTiffImage(&c32, &c8, &c1, &resolution, &depth, Path(name), nullptr)) << GetImageIoError();
        for (int y = 0; y < peer.height; ++y)
            for (int x = 0; x < peer.width; ++x) {
                const uint32_t want = peer.Argb(x, y);
                if (depth == 24) { ASSERT_EQ(c32.GetPixel(x, y), want); }
                // ImageMagick reports brightness and the grey image holds ink, hence the
                // inversion; in a grey pixel the low byte stands for all three channels.
                if (depth == 8) { ASSERT_EQ(c8.GetPixel(x, y), 255 - (want & 255)); }
                if (depth == 1) { ASSERT_EQ(c1.GetPixel(x, y), (want & 255) == 0 ? 1 : 0); }
            }
        if (depth == 24) { EXPECT_EQ(resolution, 200); }
    }
}

}  // namespace
}  // namespace vorn
