/*
 * Runs the texture library on real files in a temporary program folder. Scan lists the image files
 * of one set and builds two cached pictures for each, a 50 x 50 thumbnail and a 512 x 128 strip,
 * reusing caches that are still good; AddFile and Delete then work on the set scanned last.
 * Results come back as a code, with the files or folders that failed named in library.problems.
 * The tests look at both the list in memory and the files on disk, and some change files, times or
 * permissions between calls to provoke a failure.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "foundation/image_tile.h"
#include "imageio/bmp_file.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "platform/file_status.h"
#include "support/temp_folder.h"
#include "toolpanels/texture_library.h"

namespace vorn {
namespace {

// A program folder with its texture folders made, holding image files
// written on demand.
class TextureLibraryTest : public TempFolderTest {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can rely on the
    // folders being there.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Has to be set before EnsureFolders, which makes the texture folders below it.
        library.programFolder = dir;
        library.EnsureFolders();
        ASSERT_TRUE(library.problems.empty());
    }
    static CImage32 Picture(int w, int h, TBpp32 colour)
    {
        CImage32 image(w, h);
        image.Fill(colour);
        return image;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper only: the
    // test is marked as failed, but its body goes on.
    static void WritePng(const std::string& path, const CImage32& image)
    {
        CImageTile32 tiles;
        ASSERT_TRUE(tiles.Resize(image.width, image.height));
        ASSERT_TRUE(tiles.CopyFromImage(image));
        ASSERT_TRUE(SavePngTile32Rgba(path, tiles, nullptr));
    }
    std::string SetFolder(int set) const { return TextureFolder(dir, set); }
    // Sorted, so that a test does not depend on the order in which the folder is listed. The order
    // is by byte, which puts "Wood.jpg" before "wood.png".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& t : library.textures) names.push_back(t->name);
        std::sort(names.begin(), names.end());
        return names;
    }

    CTextureLibrary library;
    int progressStarts = 0;
    // Counts how often a scan starts to show progress; the tests take an unchanged count as proof
    // that no picture was built.
    TTextureScanHooks hooks{[this] { ++progressStarts; }, nullptr, nullptr, nullptr};
};

TEST(TextureNames, CacheNameKeepsStemAndExtensionApart)
{
    // The last dot becomes an underscore, so wood.png and wood.jpg get different caches. A name
    // without an extension still gets the underscore.
    const struct {
        const char *file, *cache;
    } cases[] = {{"wood.png", "wood_png.bmp"}, {"Stone.JPG", "Stone_JPG.bmp"}, {"a.b.tga", "a.b_tga.bmp"},
                 {"plain", "plain_.bmp"}};
    for (const auto& c : cases) EXPECT_EQ(ThumbFileName(c.file), c.cache) << c.file;
    EXPECT_EQ(TextureFolder("/p/", 0), "/p/texture/");
    EXPECT_EQ(TextureFolder("/p", 2), "/p/texture/B/");
    // Without a program folder (its settings folder could not be made) there
    // is no texture folder: not one at the file system's root.
    for (int set = 0; set < kTextureSets; ++set) EXPECT_EQ(TextureFolder("", set), "") << set;
}

TEST_F(TextureLibraryTest, ScanBuildsCachesOnceAndListsBothExtensions)
{
    WritePng(SetFolder(2) + "wood.png", Picture(20, 10, 0xFF804020));
    ASSERT_TRUE(SaveJpegImage32(Picture(16, 16, 0xFF2040FF), SetFolder(2) + "Wood.jpg", 90));

    EXPECT_EQ(library.Scan(2, hooks), CTextureLibrary::kDone);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Wood.jpg", "wood.png"}));
    EXPECT_EQ(library.selected, 0);
    // Progress starts once for the whole scan, not once for each of the two files.
    EXPECT_EQ(progressStarts, 1);
    const struct {
        const char* path;
        int w, h;
    } caches[] = {{"thumb/wood_png.bmp", 50, 50}, {"loop/wood_png.bmp", 512, 128},
                  {"thumb/Wood_jpg.bmp", 50, 50}, {"loop/Wood_jpg.bmp", 512, 128}};
    for (const auto& c : caches) {
        int bits = 0;
        bool compressed = true;
        ASSERT_TRUE(ProbeBmpFile(SetFolder(2) + c.path, &bits, &compressed)) << c.path;
        EXPECT_EQ(bits, 24);
        CImage32 cache;
        ASSERT_TRUE(LoadBmpImage32(cache, SetFolder(2) + c.path));
        EXPECT_EQ(cache.width, c.w);
        EXPECT_EQ(cache.height, c.h);
    }
    // The wide texture fills the thumbnail's width, centred: checkerboard
    // above it, the texture's colour in the middle.
    const CTextureInfo* wood = library.textures[0]->name == "wood.png" ? library.textures[0].get()
                                                                        : library.textures[1].get();
    // The 20 x 10 texture is scaled to 50 x 25, which leaves about 12 rows of checkerboard above
    // and below. Exact colours are compared on the PNG because JPEG does not keep them exactly.
    EXPECT_EQ(wood->thumbnail.GetPixel(25, 25), 0xFF804020u);
    EXPECT_EQ(wood->thumbnail.GetPixel(0, 0), 0xFFFFFFFFu);
    // Far outside the 20 x 10 original: the strip is filled by repeating the texture.
    EXPECT_EQ(wood->strip.GetPixel(500, 120), 0xFF804020u);

    EXPECT_EQ(library.Scan(2, hooks), CTextureLibrary::kDone);
    EXPECT_EQ(progressStarts, 1);  // nothing built the second time
}

TEST_F(TextureLibraryTest, BadFilesKeepTheirEntryAndBadCachesAreRebuilt)
{
    Write("texture/broken.png", "not a picture");
    WritePng(SetFolder(0) + "good.png", Picture(8, 8, 0xFF00FF00));
    // A cache of the wrong size and one that does not read are built again.
    ASSERT_TRUE(SaveBmpImage32(Picture(10, 10, 0xFFFF0000), SetFolder(0) + "thumb/good_png.bmp", nullptr));
    // Begins with the BMP signature, so a look at the first two bytes would accept it; only
    // reading the file shows that it is bad.
    Write("texture/loop/good_png.bmp", "BMgarbage");

    library.Scan(0, hooks);
    ASSERT_EQ(library.textures.size(), 2u);
    for (const auto& t : library.textures) {
        if (t->name == "broken.png") {
            EXPECT_FALSE(t->hasPictures);
        } else {
            EXPECT_TRUE(t->hasPictures);
            EXPECT_EQ(t->thumbnail.width, 50);
            EXPECT_EQ(t->thumbnail.GetPixel(25, 25), 0xFF00FF00u);
            EXPECT_EQ(t->strip.width, 512);
        }
    }
    EXPECT_EQ(library.problems, std::vector<std::string>{"broken.png"});
    // No cache is written for a texture that did not read.
    EXPECT_FALSE(PathExists(SetFolder(0) + "thumb/broken_png.bmp"));
}

// A texture that did not read is not read again at the next scans while its
// size and time stay: here it becomes readable behind the same size and
// time, and is still refused, until its time changes.
TEST_F(TextureLibraryTest, ARefusedFileIsRememberedBySizeAndTime)
{
    const std::string path = SetFolder(0) + "late.png";
    WritePng(path, Picture(8, 8, 0xFF0000FF));
    const std::string picture = Read("texture/late.png");
    // Zero bytes in the same number as the real picture, so the size does not give the later swap
    // away.
    Write("texture/late.png", std::string(picture.size(), '\0'));
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
    // time. It has to be set after each Write, since writing moves it to the present.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    library.Scan(0, hooks);
    ASSERT_EQ(library.textures.size(), 1u);
    EXPECT_FALSE(library.textures[0]->hasPictures);
    const int starts = progressStarts;

    Write("texture/late.png", picture);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    library.Scan(0, hooks);
    EXPECT_FALSE(library.textures[0]->hasPictures);
    EXPECT_EQ(library.problems, std::vector<std::string>{"late.png"});
    EXPECT_EQ(progressStarts, starts);  // nothing was read, so nothing was shown

    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    library.Scan(0, hooks);
    EXPECT_TRUE(library.textures[0]->hasPictures);
    EXPECT_EQ(library.textures[0]->thumbnail.GetPixel(25, 25), 0xFF0000FFu);
}

TEST_F(TextureLibraryTest, AddRefusesDuplicatesAndReportsWriteFailures)
{
    // Makes set 1 the current one, which is where AddFile puts its copies.
    library.Scan(1);
    WritePng(dir + "stone.png", Picture(4, 4, 0xFF112233));
    const CImage32 stone = Picture(4, 4, 0xFF112233);
    EXPECT_EQ(library.AddFile(stone, dir + "stone.png"), CTextureLibrary::kDone);
    EXPECT_TRUE(IsRegularFile(SetFolder(1) + "stone.png"));
    EXPECT_TRUE(IsRegularFile(SetFolder(1) + "loop/stone_png.bmp"));
    EXPECT_EQ(library.selected, 0);
    // The name decides, not the picture: gone.png below comes with the same stone picture and gets
    // as far as the copy.
    EXPECT_EQ(library.AddFile(stone, dir + "stone.png"), CTextureLibrary::kDuplicate);
    EXPECT_EQ(library.textures.size(), 1u);

    // A source that is gone cannot be copied.
    EXPECT_EQ(library.AddFile(stone, dir + "gone.png"), CTextureLibrary::kCopyFailed);
    EXPECT_EQ(library.textures.size(), 1u);

    // A cache folder that cannot be written: the texture is listed, the
    // failure named.
    if (geteuid() != 0) {
        // The folder can still be read and entered, but no file can be made in it. Root is not
        // held back by these bits, hence the check of the user id.
        chmod((SetFolder(1) + "thumb").c_str(), 0500);
        WritePng(dir + "moss.png", Picture(4, 4, 0xFF00AA00));
        EXPECT_EQ(library.AddFile(stone, dir + "moss.png"), CTextureLibrary::kCacheFailed);
        EXPECT_EQ(library.problems, std::vector<std::string>{SetFolder(1) + "thumb/moss_png.bmp"});
        EXPECT_EQ(library.textures.size(), 2u);
        // Makes the folder writable again. The checks above are EXPECT, not ASSERT, so that a
        // failure does not return before this line.
        chmod((SetFolder(1) + "thumb").c_str(), 0700);
    }
}

TEST_F(TextureLibraryTest, DeleteKeepsCachesAndASelectionInside)
{
    // The listing order is not fixed, so the name of entry 2 is read from the list before it is
    // deleted.
    for (const char* name : {"a.png", "b.png", "c.png"}) WritePng(SetFolder(3) + name, Picture(4, 4, 0xFF000000));
    library.Scan(3);
    ASSERT_EQ(library.textures.size(), 3u);
    library.Select(2);
    const std::string last = library.textures[2]->name;
    EXPECT_EQ(library.Delete(2), CTextureLibrary::kDone);
    EXPECT_FALSE(PathExists(SetFolder(3) + last));
    // Only the texture file goes; its cached thumbnail stays in the folder.
    EXPECT_TRUE(PathExists(SetFolder(3) + "thumb/" + ThumbFileName(last)));
    EXPECT_EQ(library.selected, 0);
    // A file removed behind the program's back is unlisted all the same.
    ASSERT_EQ(std::remove((SetFolder(3) + library.textures[0]->name).c_str()), 0);
    EXPECT_EQ(library.Delete(0), CTextureLibrary::kDone);
    EXPECT_EQ(library.textures.size(), 1u);
    // Removes the last entry, after which the selection is -1 and Selected() gives null.
    library.Delete(0);
    EXPECT_EQ(library.selected, -1);
    EXPECT_EQ(library.Selected(), nullptr);

    // A file that cannot be deleted stays listed and is named.
    WritePng(SetFolder(3) + "d.png", Picture(4, 4, 0xFF000000));
    library.Scan(3);
    if (geteuid() != 0) {
        // Deleting a file needs write permission on its folder, not on the file, so it is the
        // folder that is locked.
        chmod(SetFolder(3).c_str(), 0500);
        EXPECT_EQ(library.Delete(0), CTextureLibrary::kDeleteFailed);
        EXPECT_EQ(library.textures.size(), 1u);
        chmod(SetFolder(3).c_str(), 0700);
    }
}

TEST_F(TextureLibraryTest, ScanIsNotReenteredFromItsOwnMessagePump)
{
    WritePng(SetFolder(0) + "a.png", Picture(4, 4, 0xFF000000));
    // Starts as kDone, so kBusy afterwards also proves that the hook ran during the scan.
    CTextureLibrary::TResult inner = CTextureLibrary::kDone;
    TTextureScanHooks pumping;
    pumping.pumpMessages = [&] { inner = library.Scan(4); };
    EXPECT_EQ(library.Scan(0, pumping), CTextureLibrary::kDone);
    EXPECT_EQ(inner, CTextureLibrary::kBusy);
    // The refused inner call for set 4 has changed neither the set nor the list of the outer scan.
    EXPECT_EQ(library.set, 0);
    EXPECT_EQ(library.textures.size(), 1u);
    EXPECT_FALSE(library.Scanning());
}

TEST_F(TextureLibraryTest, FolderThatCannotBeMadeIsNamed)
{
    Write("blocked", "a file where a folder should be");
    CTextureLibrary blocked;
    // The parent is a plain file, so making folders below it fails for root too, and no permission
    // bits are needed.
    blocked.programFolder = dir + "blocked/";
    blocked.EnsureFolders();
    EXPECT_EQ(blocked.problems.size(), 6u);
    // A missing folder counts as an empty one: the scan succeeds and lists nothing.
    EXPECT_EQ(blocked.Scan(0), CTextureLibrary::kDone);
    EXPECT_TRUE(blocked.textures.empty());
}

TEST(TexturePictures, TransparentPartsShowTheCheckerboard)
{
    CImage32 texture(2, 1);
    // Red with alpha 0. The checkerboard must show here, not the red stored under it.
    texture.SetPixel(0, 0, 0x00FF0000);
    texture.SetPixel(1, 0, 0xFF0000FF);
    CImage32 strip;
    MakeStrip(texture, strip);
    EXPECT_EQ(strip.GetPixel(0, 0), 0xFFFFFFFFu);
    // x = 4 is texture pixel 4 % 2 = 0, transparent again, but in the next 4-pixel cell of the
    // checkerboard, hence the darker shade.
    EXPECT_EQ(strip.GetPixel(4, 0), 0xFFE8E8E8u);
    EXPECT_EQ(strip.GetPixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(strip.GetPixel(5, 0), 0xFF0000FFu);
}

// A texture far longer than wide, or wider than long, still shows in its
// thumbnail as a line one pixel thick across the middle.
TEST(TexturePictures, ThinTexturesShowInTheirThumbnail)
{
    const struct {
        // The 2 x 200 texture is scaled by 50 / 200 to half a pixel wide, which has to be raised
        // to 1. The point is off the centre in y because the line runs the full height.
        int width, height, x, y;
    } cases[] = {{1, 3000, 25, 25}, {3000, 1, 25, 25}, {2, 200, 25, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CImage32 texture(c.width, c.height);
        texture.Fill(0xFFFF0000);
        CImage32 thumbnail;
        MakeThumbnail(texture, thumbnail);
        const TBpp32 p = thumbnail.GetPixel(c.x, c.y);
        EXPECT_GE(p >> 16 & 0xFF, 0x60u);
        // Red alone would not tell the line from the light checkerboard, whose green is 0xE8 or
        // more.
        EXPECT_LE(p >> 8 & 0xFF, 0x20u);
    }
}

}  // namespace
}  // namespace vorn
