/*
 * Checks that ReadDeclaredPictureSize finds a picture's width and height in its header, for files
 * written by the program's own savers and for altered copies of them. The one test first writes
 * its files into the temporary folder, then goes through a table of file, extension and expected
 * answer. Damaged, missing or wrongly named files must give false.
 */
#include "imageio/declared_size.h"

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "image_fixture.h"
#include "imageio/bmp_file.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/psd_writer.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"

namespace vorn {
namespace {

using DeclaredSizeTest = ImageFileTest;

TEST_F(DeclaredSizeTest, HeadersOfTheProgramsOwnFilesAndOfOlderBitmapsGiveTheirSize)
{
    CImageTile32 tiles;
    FillPattern32(tiles, 37, 21, true);
    CImage32 plain(37, 21);
    ASSERT_TRUE(SaveBmpTile32(tiles, Path("a.bmp"), nullptr));
    ASSERT_TRUE(SavePngTile32Rgba(Path("a.png"), tiles, nullptr));
    ASSERT_TRUE(SaveTgaImage32(plain, Path("a.tga")));
    ASSERT_TRUE(SaveJpegImage32(plain, Path("a.jpg"), 90));
    ASSERT_TRUE(SaveTiffTile32(tiles, 600, Path("a.tif"), nullptr));
    // A directory cut off before its entries end.
    const std::vector<uint8_t> tif = Bytes("a.tif");
    WriteBytes("cut.tif", std::vector<uint8_t>(tif.begin(), tif.begin() + 20));
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitFromImage32(plain));
    ASSERT_TRUE(WritePsd(Path("a.psd"), doc, true, false, nullptr));
    // A top-down bitmap states its height negative; the oldest header holds
    // 16-bit sides.
    std::vector<uint8_t> bmp = Bytes("a.bmp");
    // 0xFFFFFFEB, little-endian, is -21. The file header takes 14 bytes and the height stands 8
    // bytes into the header after it, hence offset 22.
    const std::vector<uint8_t> minus21 = {0xEB, 0xFF, 0xFF, 0xFF};
    std::copy(minus21.begin(), minus21.end(), bmp.begin() + 22);
    WriteBytes("down.bmp", bmp);
    // The header's own length, 12, then 37 and 21 in two bytes each. These eight bytes replace
    // offsets 14 to 21; what follows is left over from the longer header.
    const std::vector<uint8_t> core = {12, 0, 0, 0, 37, 0, 21, 0};
    std::copy(core.begin(), core.end(), bmp.begin() + 14);
    WriteBytes("core.bmp", bmp);
    // Twenty bytes end right after the width, so the height is missing.
    WriteBytes("short.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20));
    // Long enough for the 26 bytes of a PSD header, so its length is no reason to refuse it.
    Write("not.psd", "8BPX" + std::string(40, '\0'));

    const struct {
        const char* file;
        const char* extension;
        bool known;
    } cases[] = {
        {"a.bmp", ".bmp", true},      {"a.png", ".png", true},        {"a.tga", ".tga", true},
        {"a.psd", ".psd", true},      {"down.bmp", ".bmp", true},     {"core.bmp", ".bmp", true},
        {"short.bmp", ".bmp", false}, {"not.psd", ".psd", false},     {"a.jpg", ".jpg", true},
        {"a.png", ".bmp", false},     {"missing.png", ".png", false}, {"a.tif", ".tif", true},
        {"a.tif", ".tiff", true},     {"cut.tif", ".tif", false},     {"a.bmp", ".tif", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.extension);
        int64_t width = 0, height = 0;
        ASSERT_EQ(ReadDeclaredPictureSize(Path(c.file), c.extension, width, height), c.known);
        if (!c.known) continue;
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 21);
    }
}

}  // namespace
}  // namespace vorn
