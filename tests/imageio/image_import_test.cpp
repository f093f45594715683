/*
 * Tests ImportImageFile, which picks a reader by the extension it is given and delivers a 32-bit
 * picture with a resolution. The files come from the program's own savers, or are made as pipes,
 * folders and huge sparse files to see what is refused and with which reason. Refusals are told
 * through the shared error text, so tests that look for a reason clear it first or match words
 * particular to the case.
 */
#include "imageio/image_import.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "image_fixture.h"
#include "imageio/bmp_file.h"
#include "imageio/image_io_status.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/psd_writer.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"
#include "support/fifo_watch.h"

namespace vorn {
namespace {

using ImageImportTest = ImageFileTest;

TEST_F(ImageImportTest, ChoosesTheReaderByExactExtension)
{
    CImageTile32 tiles;
    FillPattern32(tiles, 6, 4, true);
    CImage32 plain(6, 4);
    // Both images hold the same pixels, so one comparison below serves the files saved from
    // either.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) plain.SetPixel(x, y, tiles.GetPixel(x, y));
    ASSERT_TRUE(SaveBmpTile32(tiles, Path("a.bmp"), nullptr));
    ASSERT_TRUE(SavePngTile32Rgba(Path("a.png"), tiles, nullptr));
    ASSERT_TRUE(SaveTgaImage32(plain, Path("a.tga")));
    ASSERT_TRUE(SaveTiffTile32(tiles, 300, Path("a.tif"), nullptr));
    ASSERT_TRUE(SaveJpegImage32(plain, Path("a.jpg"), 90));
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitFromImage32(plain));
    ASSERT_TRUE(WritePsd(Path("a.psd"), doc, true, false, nullptr));

    // The extension passed in decides, not the content: a PNG offered as .bmp fails, and so does a
    // real bitmap under .BMP, since case counts. The TIFFs report the 300 they were saved with;
    // the other rows expect 600, refused files included.
    const struct {
        const char* file;
        const char* extension;
        bool read;
        int resolution;
    } cases[] = {
        {"a.bmp", ".bmp", true, 600},   {"a.bmp", ".BMP", false, 600}, {"a.png", ".png", true, 600},
        {"a.png", ".bmp", false, 600},  {"a.tga", ".tga", true, 600},  {"a.tif", ".tif", true, 300},
        {"a.tif", ".tiff", true, 300},  {"a.jpg", ".jpg", true, 600},  {"a.jpg", ".jpeg", true, 600},
        {"a.jpg", ".jpe", false, 600},  {"a.psd", ".psd", true, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.extension);
        CImage32 picture;
        // Starts at 0 so that the 600 expected after a refusal must have been set by the call.
        int resolution = 0;
        EXPECT_EQ(ImportImageFile(picture, Path(c.file), c.extension, &resolution), c.read);
        EXPECT_EQ(resolution, c.resolution);
        if (!c.read) continue;
        ASSERT_EQ(picture.width, 6);
        // JPEG's loss is its reader's concern; the others give the pixels back.
        if (std::string(c.extension).find("jp") == std::string::npos) {
            EXPECT_EQ(picture.GetPixel(2, 1), plain.GetPixel(2, 1));
        }
    }
}

// The import every other open falls back to, and the texture library's
// reader: a pipe of any picture extension is refused without being opened.
TEST_F(ImageImportTest, PipesAreRefusedUnopened)
{
    for (const char* extension : {".bmp", ".jpg", ".png", ".psd", ".tga", ".tif"}) {
        CFifoWatch pipe(Path(std::string("pipe") + extension));
        ASSERT_TRUE(pipe.Made());
        CImage32 picture;
        int resolution = 0;
        EXPECT_FALSE(ImportImageFile(picture, Path(std::string("pipe") + extension), extension, &resolution));
        // Opening a pipe for reading waits until something opens it for writing, so an import that
        // tried would hang the program.
        EXPECT_EQ(pipe.ReadersSeen(), 0) << extension;
    }
}

// A file gone since it was listed (a recent file moved or deleted) is told
// as missing, not as something else than a file.
TEST_F(ImageImportTest, AMissingFileIsToldAsMissing)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"gone.png", "it is not there"}, {"folder.png", "it is no regular file"}};
    // A folder with a picture's name exists but cannot be read as a file, which must give another
    // reason than a missing one.
    ASSERT_EQ(mkdir(Path("folder.png").c_str(), 0700), 0);
    for (const auto& c : cases) {
        CImage32 picture;
        int resolution = 0;
        // Without this, the text left by the previous case could satisfy the check.
        ClearImageIoError();
        EXPECT_FALSE(ImportImageFile(picture, Path(c.name), ".png", &resolution));
        EXPECT_NE(GetImageIoError().find(c.reason), std::string::npos) << c.name << ": " << GetImageIoError();
    }
}

// Bitmap and Targa files are read no further than their headers declare:
// a picture followed by terabytes (of holes) reads, and such a size of
// zeros is refused by its first bytes. Reading either whole could not
// even be attempted.
TEST_F(ImageImportTest, HeadersAreCheckedBeforeBodiesAndBoundTheRead)
{
    CImage32 plain(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) plain.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 40 + y * 3));
    ASSERT_TRUE(SaveBmpImage32(plain, Path("tail.bmp"), nullptr));
    ASSERT_TRUE(SaveTgaImage32(plain, Path("tail.tga")));
    // 4 TiB. The constant is an off_t before the shift, as a plain int would overflow.
    constexpr off_t kHuge = off_t{4} << 40;
    for (const char* name : {"tail.bmp", "tail.tga", "zeros.bmp", "zeros.tga"}) {
        // Append mode leaves the two saved pictures as they are and creates the two zeros files
        // empty. Lengthening them with truncate then adds a hole that reads as zeros and takes up
        // hardly any disk space. The Targa footer is no longer at the end of its file, so the
        // picture has to be found from the header alone.
        std::FILE* f = std::fopen(Path(name).c_str(), "ab");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        ASSERT_EQ(truncate(Path(name).c_str(), kHuge), 0) << "the file system takes no files this large";
    }
    const struct {
        const char* name;
        const char* refusal;  // null: reads
    } cases[] = {
        {"tail.bmp", nullptr},
        {"tail.tga", nullptr},
        {"zeros.bmp", "not a bitmap file"},
        {"zeros.tga", "unsupported image type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CImage32 picture;
        int resolution = 0;
        const std::string name = c.name;
        // The last four characters of the name are its extension, dot included.
        const bool read = ImportImageFile(picture, Path(name), name.substr(name.size() - 4), &resolution);
        if (c.refusal) {
            EXPECT_FALSE(read);
            EXPECT_NE(GetImageIoError().find(c.refusal), std::string::npos) << GetImageIoError();
            continue;
        }
        ASSERT_TRUE(read) << GetImageIoError();
        ASSERT_EQ(picture.width, 5);
        // The last pixel of the last row, 0xFF0000A6 from 4 * 40 + 2 * 3 = 166, shows that the
        // picture was read to its far corner.
        EXPECT_EQ(picture.GetPixel(4, 2), plain.GetPixel(4, 2));
    }
    // The tiled bitmap loader is called directly, since it must keep to the header's bounds as
    // well.
    CImageTile32 tiles;
    ASSERT_TRUE(LoadBmpTile32(tiles, Path("tail.bmp"), nullptr));
    EXPECT_EQ(tiles.GetPixel(4, 2), plain.GetPixel(4, 2));
}

TEST_F(ImageImportTest, GreyAndBilevelTiffsArriveAsInkOnTransparency)
{
    // In 8-bit and 1-bit images the value is the amount of ink, which becomes the alpha of black:
    // 100 is 0x64 and gives 0x64000000, 255 gives solid black. A set bit counts as full ink and a
    // clear one as none. Pixels not set here are expected to be 0.
    CImageTile8 grey;
    EXPECT_TRUE(grey.Resize(3, 1));
    grey.SetPixel(1, 0, 100);
    grey.SetPixel(2, 0, 255);
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(3, 1));
    bits.SetPixel(2, 0, 1);
    ASSERT_TRUE(SaveTiffTile8(grey, 72, Path("g.tif"), nullptr));
    ASSERT_TRUE(SaveTiffTile1(bits, 72, Path("b.tif"), nullptr));
    CImage32 picture;
    int resolution = 0;
    ASSERT_TRUE(ImportImageFile(picture, Path("g.tif"), ".tif", &resolution));
    // The file's own 72, not the 600 that files of other formats report.
    EXPECT_EQ(resolution, 72);
    EXPECT_EQ(picture.GetPixel(0, 0), 0x00000000u);
    EXPECT_EQ(picture.GetPixel(1, 0), 0x64000000u);
    EXPECT_EQ(picture.GetPixel(2, 0), 0xFF000000u);
    ASSERT_TRUE(ImportImageFile(picture, Path("b.tif"), ".tiff", &resolution));
    EXPECT_EQ(picture.GetPixel(1, 0), 0x00000000u);
    EXPECT_EQ(picture.GetPixel(2, 0), 0xFF000000u);
}

}  // namespace
}  // namespace vorn
