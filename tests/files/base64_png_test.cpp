/*
 * Checks Base64 in both directions against fixed vectors, refused texts and a run of every byte
 * value, then the PNG writer on a single pixel. The PNG test reads fixed byte offsets in the
 * encoded string, requires WritePngRgb to leave the same bytes on disk, and passes that file to
 * pngcheck and python3, so both tools must be installed where the tests run.
 */
#include "files/base64.h"
#include "files/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace vorn {
namespace {

std::string Text(const TByteBlock& b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size); }

TEST(Base64, RfcVectorsBothWays)
{
    const char* const vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                      {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                      {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        const std::string plain = v[0];
        EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), v[1]) << plain;
        if (plain.empty()) continue;
        TByteBlock out;
        ASSERT_TRUE(Base64Decode(v[1], out)) << plain;
        EXPECT_EQ(Text(out), plain);
    }
}

TEST(Base64, RefusedTextsLeaveTheOutputAlone)
{
    TByteBlock out;
    // Filling the block with "foo" first is what lets the loop see that a refused text leaves
    // earlier contents alone.
    ASSERT_TRUE(Base64Decode("Zm9v", out));
    for (const char* bad : {"Zm9", "Zm 9v", "Zm9v\nYmFy", "Z=9v", "Zm9v*mFy", "Zm9v====", "\xC3\xA9Zm9v"}) {
        EXPECT_FALSE(Base64Decode(bad, out)) << bad;
        EXPECT_EQ(Text(out), "foo");
    }
    // 256 is 85 * 3 + 1, so this round trip also ends in a padded group.
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    ASSERT_TRUE(Base64Decode(Base64Encode(reinterpret_cast<const uint8_t*>(all.data()), all.size()), out));
    EXPECT_EQ(Text(out), all);
}

class PngWriterTest : public TempFolderTest {};

TEST_F(PngWriterTest, OnePixelKeepsRgbAndDropsAlpha)
{
    CImage32 image;
    ASSERT_TRUE(image.Create(1, 1));
    // The pixel is alpha 80, red FF, green 80, blue 40; the file must hold FF 80 40, neither
    // blended nor scaled by alpha.
    image.SetPixel(0, 0, 0x80FF8040);
    std::string png;
    ASSERT_TRUE(EncodePngRgb(image, png, nullptr));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR: 1 x 1, depth 8, colour type 2, no interlace.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The explicit length 8 is needed because the string starts with a zero byte.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\1\0\0\0\1", 8));
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
    EXPECT_NE(png.find("sBIT"), std::string::npos);
    EXPECT_EQ(png.find("pHYs"), std::string::npos);

    ASSERT_TRUE(WritePngRgb(dir + "one.png", image, nullptr));
    EXPECT_EQ(Read("one.png"), png);
    // Independent readers: pngcheck, and Python's zlib for the pixel bytes
    // (filter byte 0 or 1 for one pixel both leave FF 80 40).
    const std::string check = "pngcheck -q '" + dir + "one.png' > /dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    const std::string py =
        "python3 -c \"import zlib,struct,sys;d=open(sys.argv[1],'rb').read();i=d.index(b'IDAT');"
        "n=struct.unpack('>I',d[i-4:i])[0];r=zlib.decompress(d[i+4:i+4+n]);"
        "sys.exit(0 if r[1:]==bytes([0xFF,0x80,0x40]) else 1)\" '" + dir + "one.png'";
    EXPECT_EQ(std::system(py.c_str()), 0);
    EXPECT_FALSE(WritePngRgb(dir + "missing/one.png", image, nullptr));
}

}  // namespace
}  // namespace vorn
